#include "tests/support/picture_reading_wait.h"

#include "ui/handlers/main_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

namespace tarlen::testing {

namespace {

// Whether a window reads a picture, or has one waiting to be read.
bool anyPictureReading()
{
    for (const QWidget *window : QApplication::topLevelWidgets())
        for (const PictureReader *reader : window->findChildren<PictureReader *>())
            if (reader->busy())
                return true;
    return false;
}

// Long enough for the largest picture a test reads on a slow machine.
constexpr int kLongestReadingMs = 600000;

// Turns the event loop until `answer` holds a value and the reader is idle; the answer is
// shared, so that one coming after a wait given up lands nowhere harmful.
template <typename Answer>
std::optional<Answer> waitFor(const std::shared_ptr<std::optional<Answer>> &answer)
{
    if (!QTest::qWaitFor([&] { return answer->has_value() && !anyPictureReading(); },
                         kLongestReadingMs))
        return std::nullopt;
    return *answer;
}

} // namespace

bool openGraphPictureNow(MainWindow &mainWindow, const QString &path, const GraphOpening &opening)
{
    auto opened = std::make_shared<std::optional<bool>>();
    openGraphPicture(mainWindow, path, opening, [opened](bool ok) { *opened = ok; });
    return waitFor(opened).value_or(false);
}

GraphPicture readPictureNow(MainWindow &mainWindow, const QString &shownName,
                            PictureReader::Read read)
{
    auto picture = std::make_shared<std::optional<GraphPicture>>();
    pictureReader(mainWindow)
        .read(&mainWindow.widget(), shownName, std::move(read),
              [picture](const GraphPicture &come) { *picture = come; });
    return waitFor(picture).value_or(GraphPicture{GraphPictureStatus::Stopped, {}});
}

bool waitForPictureReading()
{
    return QTest::qWaitFor([] { return !anyPictureReading(); }, kLongestReadingMs);
}

} // namespace tarlen::testing
