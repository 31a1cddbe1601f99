// What one stored point costs as the values list grows: presses on the canvas of a started line
// through the real press handler (marker, record, list entry, the last line selected and
// scrolled into view), at 1,000 to 1,000,000 points. The list is first filled to just below the
// count with untimed presses, their markers painted together; then the last presses are timed,
// each painted into the offscreen windows before the next. The memory is what the resident set
// grew by over all the presses of the run. Then resuming a work file of 10,000 to 1,000,000
// points: the time from opening the picture with "Evet" to the painted window, the longest the
// event loop was kept from turning meanwhile (and how many times it was kept over 50 ms), one
// more paint of the canvas, and the first press after it. Then, on the resumed points, the
// longest turn while "Son Noktayı Sil", "Geri Al" (of a small batch) or "Simgeleri Temizle"
// runs and the work file follows it.
//
//   ./build/bench/tarlen_values_list_bench
#include "bench/window_bench.h"
#include "core/files/file_digest.h"
#include "core/work/work_file_format.h"
#include "tests/support/fake_platform.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/frame_pacer.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/off_event_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <unistd.h>
#include <utility>

namespace {

// Presses timed at the end of each run.
constexpr int kTimed = 200;
// Untimed presses between two runs of the event loop while the list is filled.
constexpr int kFillRun = 100;

class DigitizingWindow {
public:
    // With a work file, the sample graph is opened from a picture file and its line started
    // with "İlk / Başka Çizgi", so that every press also writes the work file.
    explicit DigitizingWindow(bool workFile)
    {
        mainWindow_.startUp();
        if (workFile) {
            QImage(QStringLiteral(":/sample_graph.bmp")).save(QStringLiteral("bench.png"));
            tarlen::testing::openGraphPictureNow(mainWindow_, QStringLiteral("bench.png"));
        }
        tarlen::testing::calibrateSampleGraph(mainWindow_);
        if (workFile) {
            mainWindow_.controls().nextLineButton->click();
        } else {
            mainWindow_.state().lineNumber = 1;
            mainWindow_.state().graphBaseName = "bench";
        }
        mainWindow_.resize(1024, 768);
        mainWindow_.show();
        QCoreApplication::processEvents();
    }

    // A press at the n-th place of a grid over the canvas, so that the markers spread out
    // (and crowd, many to a pixel, at a million), painted before the next.
    void press(int n)
    {
        pressUnpainted(n);
        QCoreApplication::processEvents();
    }

    // The same press with the event loop left for later: what it leaves to do is done with that
    // of the next presses.
    void pressUnpainted(int n)
    {
        tarlen::GraphCanvas &canvas = *mainWindow_.controls().canvas;
        const QRect inside = canvas.contentsRect();
        const QPointF at(inside.left() + (n * 7) % inside.width(),
                         inside.top() + (n * 13) % inside.height());
        QMouseEvent down(QEvent::MouseButtonPress, at, canvas.mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, canvas.mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &up);
    }

    // While held, the markers of the presses are painted all at once when let go, as after
    // a batch.
    void holdMarkers(bool hold) { mainWindow_.controls().canvas->holdMarkUpdates(hold); }

    // Runs the event loop a quarter of a second, so that its timers fire, then paints what
    // waits for the window's next frame: what the untimed presses left to do is not counted in
    // the timed ones.
    void settle()
    {
        QEventLoop loop;
        QTimer::singleShot(250, &loop, &QEventLoop::quit);
        loop.exec();
        if (tarlen::FramePacer *pacer = tarlen::FramePacer::of(mainWindow_))
            pacer->paintNow();
        QCoreApplication::processEvents();
    }

private:
    tarlen::testing::FakePlatform platform_;
    tarlen::DigitizerWindow mainWindow_{platform_};
};

void storePoints(benchmark::State &run, int count, bool workFile)
{
    QTemporaryDir folder;
    if (folder.isValid())
        QDir::setCurrent(folder.path());
    DigitizingWindow window(workFile);
    // What the stored points take: the list's lines, the markers' bookkeeping and the like.
    const double memoryBefore = tarlen::bench::residentMegabytes();
    int stored = 0;
    // The untimed presses run the event loop a run at a time, their markers painted together
    // at the end, so that a million of them take a minute rather than hours; the timed ones are
    // painted each on its own.
    window.holdMarkers(true);
    while (stored < count - kTimed) {
        window.pressUnpainted(stored++);
        if (stored % kFillRun == 0)
            QCoreApplication::processEvents();
    }
    window.holdMarkers(false);
    window.settle();
    for (auto _ : run)
        window.press(stored++);
    run.SetItemsProcessed(run.iterations());
    run.counters["points"] = stored;
    const double grown = tarlen::bench::residentMegabytes() - memoryBefore;
    run.counters["memory MB"] = grown;
    run.counters["bytes a point"] = grown * 1024 * 1024 / stored;
}

// The bytes the heap holds in use now, freed blocks left out.
double heapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A picture with a work file of `count` points on line 1 and its points file, written as the
// program writes them, in the current folder.
void writeWork(int count)
{
    QImage(QStringLiteral(":/sample_graph.bmp")).save(QStringLiteral("bench.png"));
    tarlen::WorkFile work;
    work.pictureName = "bench.png";
    work.pictureDigest = *tarlen::fileDigest("bench.png", std::size_t{1} << 30);
    work.x0 = {1320, {1320, 4170}, "10"};
    work.y0 = {4170, {1320, 4170}, "0"};
    work.x1 = {6870, {6870, 4170}, "60"};
    work.y1 = {450, {1320, 450}, "100"};
    work.panelLocked = true;
    work.xFormatIndex = 2; // the four decimals the window starts with
    work.yFormatIndex = 2;
    work.lineNumber = 1;
    work.pointsFileName = "bench_1.txt";
    tarlen::WorkLine line{1, "bench_1.txt", {}};
    line.points.reserve(std::size_t(count));
    std::string records;
    for (int n = 0; n < count; ++n) {
        line.points.push_back(tarlen::WorkPoint{float(150 + (n * 7) % 6000),
                                                float(150 + (n * 13) % 4000),
                                                {1, 3, {255, 0, 0}},
                                                tarlen::WorkPointState::Marked});
        records += "15,0000  0,1846\r\n";
    }
    work.lines.push_back(std::move(line));
    QFile points(QStringLiteral("bench_1.txt"));
    if (points.open(QIODevice::WriteOnly))
        points.write(records.data(), qint64(records.size()));
    QFile file(QStringLiteral("bench.tarlen"));
    const std::string text = tarlen::workFileText(work);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.data(), qint64(text.size()));
}

// Notes the longest time between two turns of the event loop while it runs: how long the window
// did not answer. A timer due every millisecond notes each turn (a timer due at every turn would
// keep the loop spinning, taking a core from a worker thread).
class TurnWatch {
public:
    TurnWatch()
    {
        turns_.setTimerType(Qt::PreciseTimer);
        turns_.setInterval(1);
        QObject::connect(&turns_, &QTimer::timeout, [this] { turn(); });
    }

    void start()
    {
        longest_ = 0;
        over50ms_ = 0;
        lastTurn_ = 0;
        timer_.start();
        turns_.start();
    }
    // Notes the turn going on now and stops watching; the time since start.
    qint64 stop()
    {
        turn();
        turns_.stop();
        return timer_.nsecsElapsed();
    }
    void turn()
    {
        const qint64 now = timer_.nsecsElapsed();
        longest_ = std::max(longest_, now - lastTurn_);
        over50ms_ += now - lastTurn_ > 50'000'000 ? 1 : 0;
        lastTurn_ = now;
    }
    double longestMilliseconds() const { return double(longest_) / 1e6; }
    int over50ms() const { return over50ms_; }

private:
    QTimer turns_;
    QElapsedTimer timer_;
    qint64 lastTurn_ = 0;
    qint64 longest_ = 0;
    int over50ms_ = 0;
};

// Runs the event loop for a while, so that marks painted in steps come in whole.
void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the picture and turns the event loop until what the window reads aside (a large work
// file, its points) has come back.
void openAndTakeUp(tarlen::DigitizerWindow &mainWindow)
{
    tarlen::testing::openGraphPictureNow(mainWindow, QStringLiteral("bench.png"));
    const QPointer<tarlen::AsideRun> aside = mainWindow.findChild<tarlen::AsideRun *>();
    while (aside && aside->busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opening a picture whose work file holds `count` points and answering "Evet", until the
// window is painted with every marker and list line; then the first press after it. The memory
// is what the resident set grew by from before the opening to the painted window, a point, and
// what the heap holds more (the memory freed but kept by the allocator left out).
void resumeWork(benchmark::State &run, int count)
{
    QTemporaryDir folder;
    if (folder.isValid())
        QDir::setCurrent(folder.path());
    writeWork(count);
    double pressSeconds = 0;
    double pressCpu = 0;
    double resumeCpu = 0;
    double longestBlock = 0;
    int blocksOver50ms = 0;
    double repaintSeconds = 0;
    double bytesAPoint = 0;
    double heapBytesAPoint = 0;
    for (auto _ : run) {
        tarlen::testing::FakePlatform platform;
        platform.answer = true;
        tarlen::DigitizerWindow mainWindow(platform);
        mainWindow.startUp();
        mainWindow.resize(1024, 768);
        mainWindow.show();
        QCoreApplication::processEvents();
        const double memoryBefore = tarlen::bench::residentMegabytes();
        const double heapBefore = heapBytesInUse();
        TurnWatch watch;
        watch.start();
        const double cpuBefore = processCpuSeconds();
        openAndTakeUp(mainWindow);
        QCoreApplication::processEvents();
        run.SetIterationTime(double(watch.stop()) / 1e9);
        resumeCpu = processCpuSeconds() - cpuBefore;
        longestBlock = watch.longestMilliseconds();
        blocksOver50ms = watch.over50ms();
        // What the restore read from is freed on a worker thread meanwhile.
        QThreadPool::globalInstance()->waitForDone();
        bytesAPoint =
            (tarlen::bench::residentMegabytes() - memoryBefore) * 1024 * 1024 / double(count);
        heapBytesAPoint = (heapBytesInUse() - heapBefore) / double(count);
        if (!platform.messages.isEmpty())
            run.SkipWithError(platform.messages.first().text.toStdString().c_str());

        tarlen::GraphCanvas &canvas = *mainWindow.controls().canvas;
        // One more paint of the canvas with every marker, the most of the longest block.
        QElapsedTimer timer;
        timer.start();
        canvas.repaint();
        repaintSeconds = double(timer.nsecsElapsed()) / 1e9;
        const QPointF at(canvas.contentsRect().center());
        timer.restart();
        QMouseEvent down(QEvent::MouseButtonPress, at, canvas.mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        const double pressCpuBefore = processCpuSeconds();
        QCoreApplication::sendEvent(&canvas, &down);
        QCoreApplication::processEvents();
        pressSeconds = double(timer.nsecsElapsed()) / 1e9;
        pressCpu = processCpuSeconds() - pressCpuBefore;
        // Back to the file of `count` points for the next run.
        writeWork(count);
    }
    // On a shared machine the processor time says more than the wall time.
    run.counters["resume cpu ms"] = resumeCpu * 1000;
    run.counters["longest block ms"] = longestBlock;
    run.counters["blocks over 50 ms"] = blocksOver50ms;
    run.counters["bytes a point"] = bytesAPoint;
    run.counters["heap bytes a point"] = heapBytesAPoint;
    run.counters["canvas repaint ms"] = repaintSeconds * 1000;
    run.counters["first press ms"] = pressSeconds * 1000;
    run.counters["first press cpu ms"] = pressCpu * 1000;
}

// A folder of its own, made the current one, holding a work file of `count` points.
struct WorkFolder {
    explicit WorkFolder(int count)
    {
        if (dir.isValid())
            QDir::setCurrent(dir.path());
        writeWork(count);
    }
    QTemporaryDir dir;
};

// A shown window that has resumed a work file of `count` points ("Evet" answered), for the
// benchmarks that change a large session. The window is made once the work file is there.
struct ResumedWindow {
    explicit ResumedWindow(int count) : folder(count)
    {
        platform.answer = true;
        mainWindow.startUp();
        mainWindow.resize(1024, 768);
        mainWindow.show();
        QCoreApplication::processEvents();
        openAndTakeUp(mainWindow);
    }
    WorkFolder folder;
    tarlen::testing::FakePlatform platform;
    tarlen::DigitizerWindow mainWindow{platform};
};

// How the view changes in the view benchmark.
enum class ViewChange { FitToRoom, BackTo100, WheelIn, Scroll };

// After resuming `count` points, all in view: the longest the event loop was kept from turning
// while the view changes (Ctrl+9, Ctrl+0, a Ctrl+wheel notch in at the centre, a wheel notch down
// at 200 %) and its marks come in whole.
void changeView(benchmark::State &run, int count, ViewChange change)
{
    ResumedWindow resumed(count);
    tarlen::DigitizerWindow &mainWindow = resumed.mainWindow;
    runEventLoopFor(300);
    tarlen::GraphCanvas &canvas = *mainWindow.controls().canvas;
    const QPointF centre(canvas.contentsRect().center());
    const auto wheel = [&canvas, &centre](Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(centre, canvas.mapToGlobal(centre), {}, QPoint(0, modifiers ? 120 : -120),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&canvas, &event);
    };
    // The keys as the window system delivers them, through the window's shortcuts.
    const auto pressKeys = [&mainWindow](Qt::Key key) {
        mainWindow.activateWindow();
        QTest::keyClick(mainWindow.windowHandle(), key, Qt::ControlModifier);
    };
    double longest = 0;
    int over50ms = 0;
    for (auto _ : run) {
        // Each change starts from 100 % at the top-left, or from 200 % for the scroll.
        canvas.fitToPicture();
        if (change == ViewChange::Scroll)
            canvas.setZoomPercent(200);
        runEventLoopFor(300);
        TurnWatch watch;
        watch.start();
        switch (change) {
        case ViewChange::FitToRoom:
            pressKeys(Qt::Key_9);
            break;
        case ViewChange::BackTo100:
            canvas.setZoomPercent(200);
            watch.stop();
            runEventLoopFor(300);
            watch.start();
            pressKeys(Qt::Key_0);
            break;
        case ViewChange::WheelIn:
            wheel(Qt::ControlModifier);
            break;
        case ViewChange::Scroll:
            wheel(Qt::NoModifier);
            break;
        }
        runEventLoopFor(500);
        run.SetIterationTime(double(watch.stop()) / 1e9);
        longest = std::max(longest, watch.longestMilliseconds());
        over50ms += watch.over50ms();
    }
    run.counters["longest turn ms"] = longest;
    run.counters["turns over 50 ms"] = over50ms;
    run.counters["zoom"] = canvas.zoomPercent();
}

// The commands that change the points other than by adding to them.
enum class PointsCommand { DeleteLast, TakeBack, ClearMarkers };

// After resuming `count` points: the longest the event loop was kept from turning while the
// command runs and the work file is written after it.
void changePoints(benchmark::State &run, int count, PointsCommand command)
{
    ResumedWindow resumed(count);
    tarlen::DigitizerWindow &mainWindow = resumed.mainWindow;
    // Long enough for a whole work file of a million points to be written meanwhile.
    const int settling = std::max(300, count / 500);
    runEventLoopFor(settling);
    const tarlen::MainWindowControls &c = mainWindow.controls();
    double longest = 0;
    int over50ms = 0;
    for (auto _ : run) {
        if (command == PointsCommand::TakeBack) {
            tarlen::addPointBatch(mainWindow, {{100, 200}, {110, 190}, {120, 180}});
            runEventLoopFor(settling);
        }
        TurnWatch watch;
        watch.start();
        switch (command) {
        case PointsCommand::DeleteLast:
            c.deleteLastPointButton->click();
            break;
        case PointsCommand::TakeBack:
            tarlen::withdrawLastPointBatch(mainWindow);
            break;
        case PointsCommand::ClearMarkers:
            c.clearMarkersButton->click();
            break;
        }
        runEventLoopFor(settling);
        run.SetIterationTime(double(watch.stop()) / 1e9);
        longest = std::max(longest, watch.longestMilliseconds());
        over50ms += watch.over50ms();
    }
    if (!resumed.platform.messages.isEmpty())
        run.SkipWithError(resumed.platform.messages.first().text.toStdString().c_str());
    run.counters["longest turn ms"] = longest;
    run.counters["turns over 50 ms"] = over50ms;
}

} // namespace

int main(int argc, char **argv)
{
    tarlen::bench::WindowBenchStart start(argc, argv);

    for (const int count : {1000, 10000, 100000, 1000000})
        benchmark::RegisterBenchmark(
            ("store a point/at " + std::to_string(count) + " points").c_str(),
            [count](benchmark::State &run) { storePoints(run, count, false); })
            ->Iterations(kTimed)
            ->Unit(benchmark::kMicrosecond);
    // The same with the work file, to which each press adds a line.
    for (const int count : {1000, 10000, 100000, 1000000})
        benchmark::RegisterBenchmark(
            ("store a point with the work file/at " + std::to_string(count) + " points").c_str(),
            [count](benchmark::State &run) { storePoints(run, count, true); })
            ->Iterations(kTimed)
            ->Unit(benchmark::kMicrosecond);

    // Resuming a work file: the window usable again, and the first press after it.
    for (const int count : {10000, 100000, 1000000})
        benchmark::RegisterBenchmark(("resume/" + std::to_string(count) + " points").c_str(),
                                     [count](benchmark::State &run) { resumeWork(run, count); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);

    // Zoom and scroll with every resumed point in view.
    const std::pair<const char *, ViewChange> changes[] = {
        {"Ctrl+9", ViewChange::FitToRoom},
        {"Ctrl+0 from 200 %", ViewChange::BackTo100},
        {"Ctrl+wheel in", ViewChange::WheelIn},
        {"wheel scroll at 200 %", ViewChange::Scroll}};
    for (const int count : {1000, 100000, 1000000})
        for (const auto &[name, change] : changes)
            benchmark::RegisterBenchmark(
                ("view/" + std::string(name) + "/" + std::to_string(count) + " points").c_str(),
                [count, change](benchmark::State &run) { changeView(run, count, change); })
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);

    // The commands that write the work file whole, on every resumed point.
    const std::pair<const char *, PointsCommand> commands[] = {
        {"Son Noktayı Sil", PointsCommand::DeleteLast},
        {"Geri Al", PointsCommand::TakeBack},
        {"Simgeleri Temizle", PointsCommand::ClearMarkers}};
    for (const int count : {1000, 100000, 1000000})
        for (const auto &[name, command] : commands)
            benchmark::RegisterBenchmark(
                ("command/" + std::string(name) + "/" + std::to_string(count) + " points").c_str(),
                [count, command](benchmark::State &run) { changePoints(run, count, command); })
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);

    return start.runBenchmarks();
}
