#!/usr/bin/env python3
"""A seeded monkey: drives the real app through the headless driver with random events
over every screen (taps anywhere and on every named element, typing, pastes of random
and hostile text, picks, presets, tiles, slides cut short, saves, loads, codes, ad
reports in any order) and checks after each batch that the app answers, that its state
is sound (the driver's `check`), that memory stays flat and that no file appears outside
the data and documents folders. A failure prints the seed and writes the commands that
led to it, to be replayed with `orvandel-driver ... < replay`.

    monkey.py DRIVER [--seed N] [--events N] [--work DIR]
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

MODELS = ["GuerreiroM", "GuerreiroF", "MagoM", "MagoF", "LadinoM", "LadinoF"]
GROUPS = ["Pele", "Rosto", "Sobrancelhas", "Olhos", "Nariz", "Boca", "Orelhas", "Testa", "Cabelo", "Bigode",
          "Barba", "Mascara", "Elmo", "Pescoco", "Ombrod", "Ombroe", "Ombros", "Camisa", "Bracod", "Bracoe",
          "Bracos", "Peitoral", "Anted", "Antee", "Antes", "Cotovelod", "Cotoveloe", "Cotovelos", "Maod",
          "Maoe", "Maos", "Cintura", "Calca", "Calcaf", "Joelhod", "Joelhoe", "Joelhos", "Ped", "Pee", "Pes",
          "Pedf", "Peef", "Pesf", "Costas", "Asas", "Apendice", "Itemd", "Iteme", "Cenario"]
ELEMENTS = (["telaIniciar", "telaModelos.btnVoltar", "telaCarregar.btnNovo", "telaCarregar.btnVoltar",
             "telaPropaganda.btnPropagandaSair", "telaPropaganda.btnPropaganda", "btnMenuAbrir", "btnMenuFechar",
             "btnItens", "protecao", "controles.btnPrint", "textName",
             "telaSalvar.btnVoltar", "telaCodigo.btnCopiarCodigo", "telaCodigo.btnColarCodigo",
             "telaCodigo.btnUsarCodigo", "telaCodigo.btnVoltar", "telaCodigo.imputCodigo", "telaExportar.btnVoltar",
             "telaExportar.btnExportarAjuda", "telaCreditos.btnVoltar", "telaIniciar.btnContinuar", "mensagem.acao"]
            + ["telaModelos.btnModelo" + m for m in MODELS]
            + ["menu." + e for e in ["btnNovo", "btnSalvar", "btnAviso", "btnCodigo", "btnExportar", "btnAjuda",
                                     "btnCreditos", "btnSair", "btnSite", "btnFace", "btnInsta", "btnTwitter", "btnYoutube"]]
            + [q + "." + b for q in ["telaNovo", "telaAviso", "telaSair"] for b in ["btnSim", "btnNao"]]
            + ["telaCarregar.btnCarregar%d" % n for n in range(1, 21)]
            + ["telaSalvar.btnSalvar%d" % n for n in range(1, 21)]
            + ["menuGrupos.grupos.btn" + g for g in GROUPS]
            + ["controles.btnFisico%d" % n for n in range(1, 5)])
REPORTS = ["InitSucceeded", "InitFailed", "BannerShown", "BannerFailed", "BannerOpened", "BannerClosed",
           "LeftApplication", "InterstitialCached", "InterstitialCacheFailed", "InterstitialShown",
           "InterstitialFailed", "InterstitialOpened", "InterstitialClosed"]
HOSTILE = ["../../etc/passwd", "a/b\\c", "\u202eevil\u202c", "CON", "nul.txt", "\u0000zero", "\t\r\n",
           "\U0001F600\U0001F9D9", "x" * 10000, ",,,,,", "Bob,magoF,1,0", "\ufeff", "\udcff"]


def random_text(rng):
    kind = rng.random()
    if kind < 0.3:
        return rng.choice(HOSTILE)
    if kind < 0.6:
        return "".join(chr(rng.choice([rng.randint(32, 126), rng.randint(0xA0, 0x2FFF)])) for _ in range(rng.randint(0, 30)))
    return "".join(rng.choice("abcdefghij ,0123456789") for _ in range(rng.randint(0, 500)))


def quoted(text):
    # A JSON string, with lone surrogates (not characters) left out.
    return json.dumps("".join(c for c in text if not 0xD800 <= ord(c) <= 0xDFFF))


def event(rng):
    r = rng.random()
    if r < 0.03:
        # The way into the editor, so the editor's screens get their share of events.
        model = rng.choice(MODELS)
        return [ "tap telaIniciar", "settle", "tap telaModelos.btnModelo" + model, "settle", "tap telaCarregar.btnNovo",
                 "settle", "tap telaPropaganda.btnPropagandaSair", "settle" ]
    r = rng.random()
    if r < 0.45:
        return "tap " + rng.choice(ELEMENTS)
    if r < 0.55:
        return "tapat %d %d" % (rng.randint(-20, 660), rng.randint(-20, 980))
    if r < 0.62:
        return "advance %.3f" % rng.choice([0.016, 0.05, 0.2, 0.4, 0.8])
    if r < 0.66:
        return "type %s %s" % (rng.choice(["textName", "telaCodigo.imputCodigo"]), quoted(random_text(rng)))
    if r < 0.69:
        return "clip " + quoted(random_text(rng))
    if r < 0.73:
        return "pick %d %06X" % (rng.randint(1, 3), rng.randint(0, 0xFFFFFF))
    if r < 0.76:
        return "preset %d" % rng.randint(1, 4)
    if r < 0.82:
        return "tile %d" % rng.randint(0, 9)
    if r < 0.86:
        return "adreport %s %s" % (rng.choice(["banner", "inters"]), rng.choice(REPORTS))
    if r < 0.90:
        return "settle"
    return "tap " + rng.choice(ELEMENTS)


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=5000)
    parser.add_argument("--batch", type=int, default=100)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="orvandel-monkey-")
    data, docs, cwd = (os.path.join(work, d) for d in ("data", "docs", "cwd"))
    for d in (data, docs, cwd):
        os.makedirs(d, exist_ok=True)
    proc = subprocess.Popen([os.path.abspath(args.driver), "--data", data, "--docs", docs], cwd=cwd,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8", errors="replace")
    sent = []
    samples = []

    def say(command):
        sent.append(command)
        proc.stdin.write(command + "\n")
        proc.stdin.flush()
        answer = proc.stdout.readline()
        if not answer:
            raise RuntimeError("the app stopped answering after: " + command[:200])
        return answer

    def fail(why):
        replay = os.path.join(work, "replay-seed%d.txt" % args.seed)
        with open(replay, "w", encoding="utf-8") as f:
            f.write("\n".join(sent) + "\n")
        print("monkey FAILED with seed %d after %d events: %s" % (args.seed, len(sent), why))
        print("replay: %s --data DIR --docs DIR < %s" % (args.driver, replay))
        proc.kill()
        sys.exit(1)

    checks = 0
    try:
        taken = 0
        for i in range(args.events):
            commands = event(rng)
            for command in commands if isinstance(commands, list) else [commands]:
                answer = say(command)
                try:
                    reply = json.loads(answer)
                except ValueError:
                    fail("an answer that is not JSON: " + answer[:200])
                taken += "error" not in reply
            if (i + 1) % args.batch == 0:
                answer = say("check")
                checks += 1
                if '"error"' in answer:
                    fail(answer.strip())
                samples.append(rss_kib(proc.pid))
                stray = os.listdir(cwd)
                if stray:
                    fail("files appeared outside the data and documents folders: %s" % stray[:5])
    except RuntimeError as e:
        fail(str(e))
    proc.stdin.close()
    proc.wait(timeout=30)
    # Memory is flat when the last quarter of the run holds no more than the first quarter
    # past warm-up, give or take what caches are allowed to keep.
    quarter = max(1, len(samples) // 4)
    early, late = max(samples[quarter:2 * quarter] or samples), max(samples[-quarter:])
    print("monkey: seed %d, %d events (%d commands, %d carried out), %d checks, resident memory %d -> %d KiB"
          % (args.seed, args.events, len(sent), taken, checks, early, late))
    if late > early * 1.25 + 20 * 1024:
        print("monkey FAILED: memory grew from %d to %d KiB" % (early, late))
        sys.exit(1)
    print("monkey: 1 passed, 0 failed")


if __name__ == "__main__":
    main()
