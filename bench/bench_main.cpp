// The chart's three costs, each measured side by side with its floor in the same run:
//   start-up   the chart to its first painted frame, against a bare maximised window
//              with one label (both on the X display in DISPLAY);
//   pointer    one pointer move delivered to the main window, against a move delivered
//              to a widget that ignores it (in process, offscreen), with the repaints
//              each move causes counted in both windows;
//   memory     peak resident memory at the first frame, against the bare window.
// After Google Benchmark's own table it prints one line per figure with its target.
//
// --figures-only leaves out Google Benchmark's table.
// --smoke runs everything once, briefly, and fails only if a move that changes nothing
// visible repaints anything; nothing about time is asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appearance.h"
#include "form1.h"
#include "startup_run.h"

namespace {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// --- Start-up and memory ---------------------------------------------------------------

struct StartupSamples {
    std::vector<double> chartMs, baselineMs, chartKiB, baselineKiB;
};
StartupSamples g_startup;

void startup(benchmark::State& state) {
    for (auto _ : state) {
        // Alternating the order spreads any drift of the machine over both programs.
        const bool chartFirst = g_startup.chartMs.size() % 2 == 0;
        StartupRun chart, baseline;
        try {
            if (chartFirst) chart = runToFirstFrame(KC_STARTUP_PROBE);
            baseline = runToFirstFrame(KC_BASELINE_WINDOW);
            if (!chartFirst) chart = runToFirstFrame(KC_STARTUP_PROBE);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        state.SetIterationTime(chart.milliseconds / 1000);
        g_startup.chartMs.push_back(chart.milliseconds);
        g_startup.baselineMs.push_back(baseline.milliseconds);
        g_startup.chartKiB.push_back(double(chart.peakResidentKiB));
        g_startup.baselineKiB.push_back(double(baseline.peakResidentKiB));
        state.counters["baseline_ms"] = baseline.milliseconds;
        state.counters["chart_MiB"] = double(chart.peakResidentKiB) / 1024;
        state.counters["baseline_MiB"] = double(baseline.peakResidentKiB) / 1024;
    }
}

// --- The pointer ------------------------------------------------------------------------

class PaintCounter : public QObject {
  public:
    long count = 0;

  protected:
    // Paint events of widgets, the windows and their children; the platform's own paint
    // requests to the underlying QWindow are not the program's repaints.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) ++count;
        return false;
    }
};

// A window that takes no interest in the pointer: what delivering a move costs at least.
class IgnoringWindow : public QWidget {
  public:
    IgnoringWindow() { setMouseTracking(true); }
};

struct PointerScene {
    std::unique_ptr<IgnoringWindow> floor;
    std::unique_ptr<forms::Form1> chart;
    PaintCounter paints;
};
PointerScene* g_scene = nullptr;

// Nanoseconds a move, per benchmark, one sample per repetition; repaints per benchmark.
std::map<std::string, std::vector<double>> g_moveNs;
std::map<std::string, long> g_repaints;

QPoint middle(const frt::Control& control) {
    return control.pixelRect().center();
}

// Moves back and forth between two points, each move a real change of position.
void moves(benchmark::State& state, const char* name, QWindow* window, QPoint a, QPoint b) {
    QTest::mouseMove(window, a);
    QTest::mouseMove(window, b);
    const long before = g_scene->paints.count;
    bool atA = false;
    for (auto _ : state) {
        QTest::mouseMove(window, atA ? b : a);
        atA = !atA;
    }
    const long repaints = g_scene->paints.count - before;
    g_repaints[name] = std::max(g_repaints[name], repaints);
    state.counters["repaints"] = double(repaints);
}

QWindow* chartWindow() {
    return g_scene->chart->window().windowHandle();
}

void floorMoves(benchmark::State& state, const char* name) {
    moves(state, name, g_scene->floor->windowHandle(), {600, 300}, {601, 300});
}

void insideOneHotspot(benchmark::State& state, const char* name) {
    const QPoint enter = middle(g_scene->chart->control<frt::Label>("Label16"));
    moves(state, name, chartWindow(), enter, enter + QPoint(1, 0));
}

void overBarePicture(benchmark::State& state, const char* name) {
    // Between the function-key row and the number row, where no hotspot lies.
    const QRect picture = g_scene->chart->Image2.pixelRect();
    const QPoint bare(picture.left() + 10, picture.top() + 10);
    moves(state, name, chartWindow(), bare, bare + QPoint(1, 0));
}

void hotspotToHotspot(benchmark::State& state, const char* name) {
    moves(state, name, chartWindow(), middle(g_scene->chart->control<frt::Label>("Label1")),
          middle(g_scene->chart->control<frt::Label>("Label4")));
}

// --- Report -----------------------------------------------------------------------------

class Recorder : public benchmark::ConsoleReporter {
  public:
    explicit Recorder(bool table) : table_(table) {}
    bool ReportContext(const Context& context) override {
        return table_ ? ConsoleReporter::ReportContext(context) : true;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        // One sample per repetition, or the median when only the aggregates come here.
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_name.function_name.rfind("pointer/", 0) != 0)
                continue;
            std::vector<double>& samples = g_moveNs[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration)
                samples.push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                samples.assign(1, run.GetAdjustedRealTime());
        }
        if (table_) ConsoleReporter::ReportRuns(runs);
    }

  private:
    bool table_;
};

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

void printStartup() {
    if (g_startup.chartMs.empty()) {
        std::printf("start-up: not measured (no X display)\n");
        return;
    }
    const double chart = median(g_startup.chartMs), baseline = median(g_startup.baselineMs);
    const double ratio = chart / baseline;
    std::printf(
        "start-up to first frame: %.2fx the bare window (%.0f ms vs %.0f ms, median of %zu)"
        "   target <= 1.25x: %s\n",
        ratio, chart, baseline, g_startup.chartMs.size(), verdict(ratio <= 1.25));
    const double chartMiB = median(g_startup.chartKiB) / 1024;
    const double baselineMiB = median(g_startup.baselineKiB) / 1024;
    std::printf(
        "peak memory at first frame: %.2fx the bare window, %+.1f MiB (%.1f vs %.1f MiB)"
        "   target <= +10 MiB: %s\n",
        chartMiB / baselineMiB, chartMiB - baselineMiB, chartMiB, baselineMiB,
        verdict(chartMiB - baselineMiB <= 10));
}

// Returns false if a move that changes nothing visible repainted something.
bool printPointer() {
    const double floor = median(g_moveNs["pointer/floor"]);
    bool quiet = true;
    struct Figure {
        const char* name;
        const char* what;
        bool targeted;
    };
    for (const Figure& figure :
         {Figure{"pointer/inside_one_hotspot", "moves inside one hotspot", true},
          Figure{"pointer/over_bare_picture", "moves over the bare picture", true},
          Figure{"pointer/hotspot_to_hotspot", "hotspot to hotspot, with its repaint", false}}) {
        const double cost = median(g_moveNs[figure.name]);
        const long repaints = g_repaints[figure.name];
        if (figure.targeted) {
            const bool met = cost <= 2 * floor && repaints == 0;
            quiet = quiet && repaints == 0;
            std::printf(
                "pointer, %s: %.2fx the floor (%.2f us vs %.2f us), %ld repaints"
                "   target <= 2x and 0 repaints: %s\n",
                figure.what, cost / floor, cost / 1000, floor / 1000, repaints, verdict(met));
        } else {
            std::printf(
                "pointer, %s: %.2fx the floor (%.2f us vs %.2f us), %ld repaints"
                "   (no target)\n",
                figure.what, cost / floor, cost / 1000, floor / 1000, repaints);
        }
    }
    return quiet;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false, table = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else if (std::strcmp(argv[i], "--figures-only") == 0)
            table = false;
        else
            args.push_back(argv[i]);
    int count = int(args.size());

    // The benchmark runs offscreen; only the programs it starts use the X display.
    const bool haveDisplay = !qgetenv("DISPLAY").isEmpty();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    frt::installFontSubstitutions();
    frt::setErrorDialog([](const QString&, const QString&) {});

    PointerScene scene;
    g_scene = &scene;
    scene.floor = std::make_unique<IgnoringWindow>();
    scene.floor->setGeometry(0, 0, 1280, 1000);
    scene.floor->show();
    scene.chart = std::make_unique<forms::Form1>();
    scene.chart->load();
    scene.chart->open();
    scene.chart->window().showNormal();
    scene.chart->window().setGeometry(0, 0, 1280, 1000);
    QCoreApplication::processEvents();
    application.installEventFilter(&scene.paints);

    const int repetitions = smoke ? 1 : 5;
    const double minTime = smoke ? 0.01 : 0.3;
    if (haveDisplay)
        benchmark::RegisterBenchmark("startup", startup)
            ->Iterations(1)
            ->Repetitions(smoke ? 1 : 9)
            ->ReportAggregatesOnly(!smoke)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    using Moves = void (*)(benchmark::State&, const char*);
    for (auto [name, function] : {std::pair<const char*, Moves>{"pointer/floor", floorMoves},
                                  {"pointer/inside_one_hotspot", insideOneHotspot},
                                  {"pointer/over_bare_picture", overBarePicture},
                                  {"pointer/hotspot_to_hotspot", hotspotToHotspot}})
        benchmark::RegisterBenchmark(name, function, name)
            ->MinTime(minTime)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(!smoke)
            ->Unit(benchmark::kNanosecond);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    Recorder recorder(table);
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    if (table) std::printf("\n");
    printStartup();
    const bool quiet = printPointer();
    if (frt::terminating()) {
        std::printf("a run-time error was reported while measuring\n");
        return 1;
    }
    return quiet ? 0 : 1;
}
