/*
 * Steps a clip through numbered frames and decides which children show on the current one. The
 * frame changes only in enterFrame, which clamps it and tells onFrameChanged, and the playing flag
 * only in setPlaying, which also keeps the count shared by all clips. advance turns elapsed time
 * into frame steps, while showsChild answers Node's bounds and hit tests from the frame range kept
 * on each child.
 */
#include "engine/Clip.h"

#include <algorithm>

namespace orv::engine {

namespace {
int g_playing = 0;
}

Clip::Clip(std::string name, int frameCount)
    : Node(std::move(name))
    , m_frameCount(std::max(1, frameCount))
{
}

// A clip destroyed while playing must leave the shared count, or playingCount would stay too high
// for good.
Clip::~Clip() { setPlaying(false); }

int Clip::playingCount() { return g_playing; }

void Clip::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    g_playing += playing ? 1 : -1;
}

void Clip::setFrameCount(int count)
{
    m_frameCount = std::max(1, count);
    if (m_frame > m_frameCount)
        enterFrame(m_frameCount);
}

std::string Clip::currentLabel() const
{
    // With labels on frames 1 and 10 and the clip on 7, this finds 10, and the step back gives the
    // label of 1.
    auto it = m_labels.upper_bound(m_frame);
    if (it == m_labels.begin())
        return {};
    return std::prev(it)->second;
}

// Kept on the frame given, even past the present count: clamping would let a label added
// before the frames exist overwrite another one. Going to it clamps like any frame.
void Clip::addLabel(std::string label, int frame) { m_labels[std::max(1, frame)] = std::move(label); }

int Clip::frameOfLabel(std::string_view label) const
{
    for (auto& [frame, name] : m_labels) {
        if (name == label)
            return frame;
    }
    return 0;
}

void Clip::enterFrame(int frame)
{
    frame = std::clamp(frame, 1, m_frameCount);
    if (frame == m_frame)
        return;
    m_frame = frame;
    touch();
    if (onFrameChanged)
        onFrameChanged(m_frame);
}

void Clip::gotoAndStop(int frame)
{
    setPlaying(false);
    enterFrame(frame);
}

bool Clip::gotoAndStop(std::string_view label)
{
    int frame = frameOfLabel(label);
    if (!frame)
        return false;
    gotoAndStop(frame);
    return true;
}

void Clip::gotoAndPlay(int frame)
{
    // Stop frames are tested only in advance, so going straight to one still plays on from it.
    enterFrame(frame);
    m_elapsed = 0;
    setPlaying(m_frameCount > 1);
}

bool Clip::gotoAndPlay(std::string_view label)
{
    int frame = frameOfLabel(label);
    if (!frame)
        return false;
    gotoAndPlay(frame);
    return true;
}

void Clip::play()
{
    // Playing on from where it stands: a clip already playing keeps its time into the frame.
    if (!m_playing)
        m_elapsed = 0;
    setPlaying(m_frameCount > 1);
}

void Clip::stop() { setPlaying(false); }

Node& Clip::addFrameChild(std::unique_ptr<Node> child, int first, int last)
{
    Node& ref = addChild(std::move(child));
    // Set after addChild, since leaving an old clip clears the mark through childRemoved.
    ref.m_framed = true;
    ref.m_firstFrame = first, ref.m_lastFrame = last;
    return ref;
}

// The range goes with the child: a node added elsewhere later shows as any other.
void Clip::childRemoved(Node& child) { child.m_framed = false; }

bool Clip::showsChild(const Node& child) const
{
    if (!child.visible())
        return false;
    return !child.m_framed || (m_frame >= child.m_firstFrame && m_frame <= child.m_lastFrame);
}

bool Clip::showsChildOn(const Node& child, int frame) const
{
    return !child.m_framed || (frame >= child.m_firstFrame && frame <= child.m_lastFrame);
}

void Clip::keepOnlyFrame(int frame)
{
    gotoAndStop(frame);
    // Collected first because removeChild erases from the list being walked; dropping its result
    // deletes the node.
    std::vector<Node*> hidden;
    for (const auto& child : children()) {
        if (child->m_framed && !showsChild(*child))
            hidden.push_back(child.get());
    }
    for (Node* child : hidden)
        removeChild(*child);
}

void Clip::advance(double dt)
{
    if (!m_playing)
        return;
    m_elapsed += dt;
    // A frame lasts about 0.042 s, so a dt of 0.1 from zero enters two frames and carries about
    // 0.017 s over.
    const double frameTime = 1.0 / kFrameRate;
    while (m_playing && m_elapsed >= frameTime) {
        m_elapsed -= frameTime;
        int next = m_frame + 1;
        if (next > m_frameCount) {
            if (m_atEnd == AtEnd::Stop) {
                setPlaying(false);
                break;
            }
            next = 1;
        }
        enterFrame(next);
        // Reads m_frame rather than next, since an onFrameChanged handler may have moved the clip.
        if (std::find(m_stopFrames.begin(), m_stopFrames.end(), m_frame) != m_stopFrames.end())
            setPlaying(false);
    }
}

}
