/*
 * Turns the program's arguments into a CommandLine result: run with an optional picture, page and
 * resolution, show the help or version text, or fail with a message and an error status.
 * parseCommandLine registers the program's options together with Qt's window-system options, so
 * arguments meant for QApplication do not fail parsing, and then checks the argument count and the
 * numbers. commandLineArguments builds the list from argv beforehand, and answerCommandLine
 * afterwards prints the result's text and returns its exit status.
 */
#include "ui/main/command_line.h"

#include "ui/platform/file_name_bytes.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>
#include <cstdio>

namespace tarlen {

namespace {

// One option of the program: all its names, the usage and description shown in the help, and a
// value name only when the option takes a value. takesValue and parseCommandLine both test
// valueName to tell the two sorts apart.
struct OwnOption {
    QStringList names;
    const char *usage;
    const char *description;
    const char *valueName = nullptr; // for an option that takes a value
};

// Built once on first call; the same array feeds the parser, the help text and the value check, so
// an option added here shows up in all three.
const std::array<OwnOption, 4> &ownOptions()
{
    static const std::array<OwnOption, 4> options{{
        {{QStringLiteral("h"), QStringLiteral("help")}, "-h, --help", "Bu yardımı gösterir."},
        {{QStringLiteral("v"), QStringLiteral("version")}, "-v, --version", "Sürümü gösterir."},
        {{QStringLiteral("page")}, "--page N", "PDF dosyasının N. sayfasını açar.", "N"},
        {{QStringLiteral("dpi")},
         "--dpi D",
         "PDF sayfasını D dpi çözünürlükte çizer (varsayılan 200).",
         "D"},
    }};
    return options;
}

// Qt's own options for the window system, read by QApplication; they take no part in the
// help, but a command line that uses them is still valid.
struct QtOption {
    const char *name;
    bool takesValue;
};

// These are registered with the parser only so that they pass; takesValue needs their value flags
// to recognise a missing value.
constexpr std::array kQtOptions{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},    QtOption{"session", true},
    QtOption{"display", true},         QtOption{"geometry", true},
    QtOption{"style", true},           QtOption{"stylesheet", true},
    QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},         QtOption{"dograb", false},
};

// The name of the positional argument, shown in the help and given to the parser.
constexpr auto kPictureArgument = "resim";
// The highest resolution the command line takes; the pixel limit refuses most pages sooner.
constexpr int kMaxCommandLineDpi = 10'000;

QString helpText()
{
    QString text = QStringLiteral("Kullanım: tarlen [seçenekler] [%1]\n"
                                  "Grafik resimlerinden eğrilerin sayısal değerlerini okur.\n"
                                  "\n"
                                  "Seçenekler:\n")
                       .arg(QLatin1String(kPictureArgument));
    // Usage texts are padded to 17 characters, since a negative field width aligns them left, so
    // the descriptions line up; a usage of 17 or more characters runs into its description.
    constexpr int column = 17;
    for (const OwnOption &option : ownOptions())
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromUtf8(option.usage), -column)
                    .arg(QString::fromUtf8(option.description));
    text += QStringLiteral("\nArgümanlar:\n  %1%2\n")
                .arg(QLatin1String(kPictureArgument), -column)
                .arg(QStringLiteral("Açılışta yüklenecek grafik resmi ya da PDF dosyası."));
    text +=
        QStringLiteral("\nTarlen özgür yazılımdır: GNU GPL sürüm 3 ya da (seçiminize göre) daha "
                       "sonraki bir sürümün\n(GPL-3.0-or-later) koşullarıyla dağıtılır.\n");
    return text;
}

// The version and the licence notice, as GNU programs print them.
QString versionText()
{
    return QStringLiteral(
        "Tarlen " TARLEN_VERSION "\n"
        "Telif hakkı (C) 2026 Tarlen geliştiricileri.\n"
        "Lisans GPLv3+: GNU GPL sürüm 3 ya da sonrası <https://gnu.org/licenses/gpl.html>.\n"
        "Bu özgür bir yazılımdır: değiştirmekte ve yeniden dağıtmakta özgürsünüz.\n"
        "Yasaların izin verdiği ölçüde HİÇBİR GARANTİSİ YOKTUR.\n");
}

// A failure carries no picture, page or dpi; its message starts with the program name and ends in
// a newline, because it is printed as it stands.
CommandLine failure(const QString &message)
{
    return {CommandLineAction::Fail, std::nullopt, QStringLiteral("tarlen: ") + message + u'\n',
            kCommandLineErrorStatus, std::nullopt, std::nullopt};
}

// True for an own option with a value name or a Qt option that takes a value, matched by bare
// name: "page" and "style" give true, "help" and "reverse" false.
bool takesValue(const QString &name)
{
    for (const OwnOption &option : ownOptions())
        if (option.valueName && option.names.contains(name))
            return true;
    for (const QtOption &option : kQtOptions)
        if (option.takesValue && name == QLatin1String(option.name))
            return true;
    return false;
}

// Drops any "=value" and every leading dash, so "--dpi=300" and "-dpi" both give "dpi".
QString bareName(const QString &argument)
{
    QString name = argument.section(u'=', 0, 0);
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return name;
}

// The option as the user typed it, dashes included: the argument whose name is name.
QString typedOption(const QStringList &arguments, const QString &name)
{
    // mid(1) skips the program name; when no argument matches, the bare name itself is returned.
    for (const QString &argument : arguments.mid(1))
        if (argument.startsWith(u'-') && bareName(argument) == name)
            return argument.section(u'=', 0, 0);
    return name;
}

// The parser fails for an unknown option, a value missing after an option that takes one
// (then the last argument), or a value given to an option that takes none.
QString parseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("bilinmeyen seçenek: %1")
            .arg(typedOption(arguments, unknown.first()));
    // A missing value can only be at the end, since anywhere else the next argument would be taken
    // as the value, and an "=" means a value was given; "tarlen --dpi" fails here, naming "--dpi"
    // as typed.
    const QString last = arguments.last();
    if (!last.contains(u'=') && takesValue(bareName(last)))
        return QStringLiteral("%1 seçeneğinin değeri eksik").arg(last);
    // Otherwise a value given with "=" to an option that takes none fails, for example "--help=1".
    for (const QString &argument : arguments.mid(1))
        if (argument.startsWith(u'-') && argument.contains(u'=') && !takesValue(bareName(argument)))
            return QStringLiteral("%1 seçeneği değer almaz").arg(argument.section(u'=', 0, 0));
    // Any other failure keeps the parser's own message.
    return parser.errorText();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Single-dash long options, as Qt's own -platform and -style are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OwnOption &option : ownOptions())
        parser.addOption(option.valueName ? QCommandLineOption(option.names, QString(),
                                                               QString::fromUtf8(option.valueName))
                                          : QCommandLineOption(option.names));
    for (const QtOption &option : kQtOptions) {
        const QString name = QString::fromLatin1(option.name);
        parser.addOption(option.takesValue
                             ? QCommandLineOption(name, QString(), QStringLiteral("value"))
                             : QCommandLineOption(name));
    }
    parser.addPositionalArgument(QLatin1String(kPictureArgument), QString());

    if (!parser.parse(arguments))
        return failure(parseError(parser, arguments));

    const QStringList positional = parser.positionalArguments();
    // More than one positional argument fails, and the message names the second one.
    if (positional.size() > 1)
        return failure(
            QStringLiteral("fazla argüman: %1 (yalnız bir resim açılır)").arg(positional.at(1)));
    // Help is checked before version, so giving both shows the help; both come after the parse and
    // count checks, so a bad argument fails even alongside --help.
    if (parser.isSet(QStringLiteral("help")))
        return {
            CommandLineAction::ShowHelp, std::nullopt, helpText(), 0, std::nullopt, std::nullopt};
    if (parser.isSet(QStringLiteral("version")))
        return {CommandLineAction::ShowVersion,
                std::nullopt,
                versionText(),
                0,
                std::nullopt,
                std::nullopt};

    CommandLine run;
    if (!positional.isEmpty())
        run.picture = positional.first();
    // Both numeric options share one check, which writes through a pointer into run: each must be
    // a whole number of at least 1, and dpi also at most 10000. "--dpi 0" and "--page x" fail,
    // while "--dpi 300" sets run.dpi to 300.
    const std::pair<QString, std::optional<int> *> numbers[] = {{QStringLiteral("page"), &run.page},
                                                                {QStringLiteral("dpi"), &run.dpi}};
    for (const auto &[name, value] : numbers) {
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const QString text = parser.value(name);
        const int number = text.toInt(&ok);
        if (!ok || number < 1 || (name == QLatin1String("dpi") && number > kMaxCommandLineDpi))
            return failure(
                name == QLatin1String("dpi")
                    ? QStringLiteral("--dpi seçeneğinin değeri 1 ile %1 arasında bir tam sayı "
                                     "olmalı: %2")
                          .arg(kMaxCommandLineDpi)
                          .arg(text)
                    : QStringLiteral("--page seçeneğinin değeri 1 ya da daha büyük bir tam sayı "
                                     "olmalı: %1")
                          .arg(text));
        *value = number;
    }
    return run;
}

// argv[0] is kept too, because the parser and the error helpers expect the program name first.
QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        // Every byte kept: a picture's name that is no UTF-8 still names the file.
        arguments.append(pathFromBytes(argv[i]));
    return arguments;
}

int answerCommandLine(const CommandLine &commandLine)
{
    // Help and version text go to standard output as a run does; only a failure goes to standard
    // error.
    FILE *stream = stdout;
    switch (commandLine.action) {
    case CommandLineAction::Run:
    case CommandLineAction::ShowHelp:
    case CommandLineAction::ShowVersion:
        break;
    case CommandLineAction::Fail:
        stream = stderr;
        break;
    }
    // The text is converted to the local 8-bit encoding for the terminal and flushed at once, so
    // it is out before the caller acts on the returned status.
    std::fputs(commandLine.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return commandLine.exitStatus;
}

} // namespace tarlen
