/* Drops files onto an X window as a file manager does, through the XDND protocol
 * (version 5): enter with text/uri-list, a position at the given point, the drop, the
 * file:// list handed over when the target asks for the selection, and the target's
 * finished message awaited. xdotool moves and clicks but cannot drag; the end-to-end
 * tests use this instead.
 *
 *     xdnd-drop WINDOW X Y FILE...
 *
 * WINDOW is the target's id (as xdotool prints it), X and Y a point in it. Exits 0 once
 * the target has taken the drop, 1 when it refused it or never answered. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Display* display;
static Atom aAware, aEnter, aPosition, aStatus, aDrop, aFinished, aSelection, aActionCopy, aUriList;

static void sendMessage(Window target, Window source, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

/* The next event within the time left; 0 when none came. */
static int nextEvent(XEvent* e, double* secondsLeft)
{
    while (!XPending(display)) {
        if (*secondsLeft <= 0)
            return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        struct timeval wait = { 0, 50000 };
        select(ConnectionNumber(display) + 1, &fds, NULL, NULL, &wait);
        *secondsLeft -= 0.05;
    }
    XNextEvent(display, e);
    return 1;
}

/* file:// followed by the path, every byte outside the unreserved ones escaped. */
static void appendUri(char* out, size_t size, const char* path)
{
    static const char hex[] = "0123456789ABCDEF";
    size_t n = strlen(out);
    n += (size_t)snprintf(out + n, size - n, "file://");
    for (const unsigned char* p = (const unsigned char*)path; *p && n + 4 < size; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || strchr("/-_.~", *p)) {
            out[n++] = (char)*p;
        } else {
            out[n++] = '%';
            out[n++] = hex[*p >> 4];
            out[n++] = hex[*p & 15];
        }
    }
    n += (size_t)snprintf(out + n, size - n, "\r\n");
    out[n] = '\0';
}

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: xdnd-drop WINDOW X Y FILE...\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xdnd-drop: no display\n");
        return 1;
    }
    Window target = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]);
    static char uris[65536];
    uris[0] = '\0';
    for (int i = 4; i < argc; ++i)
        appendUri(uris, sizeof uris, argv[i]);

    aAware = XInternAtom(display, "XdndAware", False);
    aEnter = XInternAtom(display, "XdndEnter", False);
    aPosition = XInternAtom(display, "XdndPosition", False);
    aStatus = XInternAtom(display, "XdndStatus", False);
    aDrop = XInternAtom(display, "XdndDrop", False);
    aFinished = XInternAtom(display, "XdndFinished", False);
    aSelection = XInternAtom(display, "XdndSelection", False);
    aActionCopy = XInternAtom(display, "XdndActionCopy", False);
    aUriList = XInternAtom(display, "text/uri-list", False);

    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* version = NULL;
    if (XGetWindowProperty(display, target, aAware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &version) != Success
        || !version || count == 0) {
        fprintf(stderr, "xdnd-drop: the window takes no drops\n");
        return 1;
    }
    long targetVersion = *(long*)version < 5 ? *(long*)version : 5;
    XFree(version);

    Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, aSelection, source, CurrentTime);

    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);

    sendMessage(target, source, aEnter, targetVersion << 24, (long)aUriList, None, None);
    sendMessage(target, source, aPosition, 0, (long)rootX << 16 | rootY, CurrentTime, (long)aActionCopy);

    double left = 10;
    int dropped = 0;
    XEvent e;
    while (nextEvent(&e, &left)) {
        if (e.type == ClientMessage && e.xclient.message_type == aStatus && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) {
                fprintf(stderr, "xdnd-drop: the window refused the drop\n");
                return 1;
            }
            sendMessage(target, source, aDrop, 0, CurrentTime, None, None);
            dropped = 1;
        } else if (e.type == SelectionRequest) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            XEvent reply;
            memset(&reply, 0, sizeof reply);
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r->requestor;
            reply.xselection.selection = r->selection;
            reply.xselection.target = r->target;
            reply.xselection.time = r->time;
            reply.xselection.property = None;
            if (r->target == aUriList) {
                XChangeProperty(display, r->requestor, r->property, aUriList, 8, PropModeReplace, (unsigned char*)uris, (int)strlen(uris));
                reply.xselection.property = r->property;
            }
            XSendEvent(display, r->requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == aFinished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    fprintf(stderr, "xdnd-drop: the window did not answer\n");
    return 1;
}
