#pragma once

#include "ui/platform/platform.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

namespace tarlen::testing {

// A platform that records message boxes instead of blocking, with a screen size, a decimal
// separator and a program launcher that the test chooses.
class FakePlatform final : public Platform {
public:
    struct Message {
        QString title;
        QString text;
        MessageIcon icon;
    };
    struct StartRequest {
        QString path;
        StartWindowState state;
    };

    void showMessage(QWidget *parent, const QString &title, const QString &text,
                     MessageIcon icon) override;
    bool askYesNo(QWidget *parent, const QString &title, const QString &text) override;
    QSize screenSize() const override { return screen; }
    char decimalSeparator() const override { return separator; }
    // The folder set, or else the working folder the test runs in.
    QString homeFolder() const override;
    bool startProgram(const QString &path, StartWindowState state) override;
    void endProgram() override { ++endProgramCalls; }
    bool runDialog(QDialog &dialog) override;

    QSize screen{1280, 1024};
    char separator = ',';
    QString home;
    // Paths that start successfully; every other path fails.
    QList<QString> startablePrograms;

    // Runs while a message box would be open, after the message is recorded.
    std::function<void()> whileMessageOpen;

    QList<Message> messages;
    // Questions asked, recorded as messages are (with the question icon left at Information),
    // each answered with `answer`.
    QList<Message> questions;
    bool answer = true;
    QList<StartRequest> startRequests;
    // Windows of questions shown, by title; each answered by `answerDialog`, which may fill
    // in its controls, or refused when it is not set.
    QList<QString> dialogs;
    std::function<bool(QDialog &)> answerDialog;
    int endProgramCalls = 0;
};

} // namespace tarlen::testing
