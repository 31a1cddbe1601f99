/*
 * Implements the recording platform: each message, question, start request and dialog is appended
 * to its public list first, so a hook that runs during the call already finds it recorded.
 */
#include "tests/support/fake_platform.h"

#include <QDialog>
#include <QDir>

namespace tarlen::testing {

void FakePlatform::showMessage(QWidget *, const QString &title, const QString &text,
                               MessageIcon icon)
{
    messages.append({title, text, icon});
    if (whileMessageOpen)
        whileMessageOpen();
}

bool FakePlatform::askYesNo(QWidget *, const QString &title, const QString &text)
{
    questions.append({title, text, MessageIcon::Information});
    if (whileMessageOpen)
        whileMessageOpen();
    return answer;
}

QString FakePlatform::homeFolder() const
{
    return home.isEmpty() ? QDir::currentPath() : home;
}

bool FakePlatform::startProgram(const QString &path, StartWindowState state)
{
    startRequests.append({path, state});
    return startablePrograms.contains(path);
}

bool FakePlatform::runDialog(QDialog &dialog)
{
    dialogs.append(dialog.windowTitle());
    // With no answerDialog set the dialog counts as refused and its controls stay untouched.
    return answerDialog && answerDialog(dialog);
}

} // namespace tarlen::testing
