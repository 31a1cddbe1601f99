/*
 * Tests parseCommandLine, which turns an argument list (program name first) into a CommandLine
 * holding an action, an exit status, an optional picture, an optional page and resolution, and a
 * text. The text is the help or version output to print, or the one error line for a failure.
 * parse_data and pdfPageAndResolution_data feed their slots row by row through QFETCH.
 * helpListsEveryOptionOnItsOwnLine reads the help text line by line. Each failing row expects a
 * single line ending in a newline and exit status 2.
 */
#include "ui/main/command_line.h"

#include <QTest>

using namespace tarlen;

// Registers CommandLineAction with the meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(CommandLineAction)

namespace {

// Puts the program name in front, so each row lists only what follows it, as in a real argument
// list.
QStringList tarlenWith(const QStringList &arguments)
{
    return QStringList{QStringLiteral("tarlen")} + arguments;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void pdfPageAndResolution_data();
    void pdfPageAndResolution();
    void helpListsEveryOptionOnItsOwnLine();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineAction>("action");
    QTest::addColumn<QString>("picture"); // empty: none
    QTest::addColumn<QString>("error");   // the whole line on standard error, for Fail
    QTest::addColumn<int>("exitStatus");

    // Short names for the two actions most rows use, so each row fits its columns.
    const auto run = CommandLineAction::Run;
    const auto fail = CommandLineAction::Fail;
    QTest::newRow("nothing") << QStringList{} << run << QString() << QString() << 0;
    QTest::newRow("a picture") << QStringList{"grafik.bmp"} << run << "grafik.bmp" << QString()
                               << 0;
    QTest::newRow("a picture with a folder and blanks")
        << QStringList{"/home/ali/Ölçüm 1/eğri.jpg"} << run << "/home/ali/Ölçüm 1/eğri.jpg"
        << QString() << 0;
    // "--" ends option reading, so the next argument is taken as the picture even though it begins
    // with a dash.
    QTest::newRow("a picture named like an option, after --")
        << QStringList{"--", "-grafik.gif"} << run << "-grafik.gif" << QString() << 0;
    // Qt's options pass with a separate value (-platform offscreen), an attached one
    // (-style=fusion) or none (-reverse). "offscreen" is not taken as a second picture, so
    // grafik.bmp stays the only one.
    QTest::newRow("Qt's window-system options pass")
        << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "grafik.bmp"} << run
        << "grafik.bmp" << QString() << 0;
    QTest::newRow("--help") << QStringList{"--help"} << CommandLineAction::ShowHelp << QString()
                            << QString() << 0;
    // Help wins over a picture, and the empty picture column says no picture is kept when help is
    // asked for.
    QTest::newRow("-h with a picture")
        << QStringList{"-h", "grafik.bmp"} << CommandLineAction::ShowHelp << QString() << QString()
        << 0;
    QTest::newRow("--version") << QStringList{"--version"} << CommandLineAction::ShowVersion
                               << QString() << QString() << 0;
    QTest::newRow("-v") << QStringList{"-v"} << CommandLineAction::ShowVersion << QString()
                        << QString() << 0;
    QTest::newRow("unknown long option") << QStringList{"--renk", "grafik.bmp"} << fail << QString()
                                         << "tarlen: bilinmeyen seçenek: --renk\n"
                                         << 2;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << fail << QString() << "tarlen: bilinmeyen seçenek: -x\n"
        << 2;
    // The error names the option without its "=value" part.
    QTest::newRow("unknown option with a value")
        << QStringList{"--renk=mavi"} << fail << QString() << "tarlen: bilinmeyen seçenek: --renk\n"
        << 2;
    // An unknown option fails even after --version, so every argument is checked before version
    // output is chosen.
    QTest::newRow("unknown option beats --version")
        << QStringList{"--version", "--hepsi"} << fail << QString()
        << "tarlen: bilinmeyen seçenek: --hepsi\n"
        << 2;
    // -style is the last argument, so it has nothing to take as its value.
    QTest::newRow("missing value") << QStringList{"grafik.bmp", "-style"} << fail << QString()
                                   << "tarlen: -style seçeneğinin değeri eksik\n"
                                   << 2;
    QTest::newRow("value given to a switch") << QStringList{"--help=hepsi"} << fail << QString()
                                             << "tarlen: --help seçeneği değer almaz\n"
                                             << 2;
    // Only one picture is opened; the error names the first surplus argument.
    QTest::newRow("two pictures") << QStringList{"a.bmp", "b.bmp"} << fail << QString()
                                  << "tarlen: fazla argüman: b.bmp (yalnız bir resim açılır)\n"
                                  << 2;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineAction, action);
    QFETCH(QString, picture);
    QFETCH(QString, error);
    QFETCH(int, exitStatus);

    const CommandLine commandLine = parseCommandLine(tarlenWith(arguments));

    QCOMPARE(commandLine.action, action);
    QCOMPARE(commandLine.exitStatus, exitStatus);
    // An empty picture column stands for "no picture", so has_value must match non-emptiness
    // before the values are compared.
    QCOMPARE(commandLine.picture.has_value(), !picture.isEmpty());
    if (commandLine.picture)
        QCOMPARE(*commandLine.picture, picture);
    // The text differs by action: empty for Run, the usage header and licence for help, the
    // version pattern for version, and exactly the expected line for Fail.
    switch (action) {
    case CommandLineAction::Run:
        QVERIFY(commandLine.text.isEmpty());
        break;
    case CommandLineAction::ShowHelp:
        QVERIFY(commandLine.text.startsWith(QStringLiteral("Kullanım: tarlen")));
        QVERIFY(commandLine.text.contains(QStringLiteral("(GPL-3.0-or-later)")));
        break;
    // In the pattern, (.*\n)* lets any number of whole lines stand between the version and the
    // licence line; the whole text is printed if it fails to match.
    case CommandLineAction::ShowVersion:
        // The version alone on the first line, then the licence as GNU programs name it.
        QVERIFY2(QRegularExpression(QStringLiteral("^Tarlen \\d+\\.\\d+\\.\\d+\n(.*\n)*Lisans "
                                                   "GPLv3\\+: GNU GPL sürüm 3 ya da sonrası "))
                     .match(commandLine.text)
                     .hasMatch(),
                 qPrintable(commandLine.text));
        break;
    case CommandLineAction::Fail:
        QCOMPARE(commandLine.text, error);
        break;
    }
}

// 0 can mean "none given" because valid pages and resolutions start at 1, and the slot reads them
// with value_or(0).
void TestCommandLine::pdfPageAndResolution_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("page");      // 0: none given
    QTest::addColumn<int>("dpi");       // 0: none given
    QTest::addColumn<QString>("error"); // empty: the line is good

    QTest::newRow("page and resolution")
        << QStringList{"--page", "2", "--dpi", "150", "veri.pdf"} << 2 << 150 << QString();
    // The options may follow the picture and be written with "=", with the same result.
    QTest::newRow("written with =")
        << QStringList{"veri.pdf", "--page=12", "--dpi=600"} << 12 << 600 << QString();
    QTest::newRow("page alone") << QStringList{"--page", "1", "veri.pdf"} << 1 << 0 << QString();
    QTest::newRow("resolution alone")
        << QStringList{"--dpi", "72", "veri.pdf"} << 0 << 72 << QString();
    // Pages start at 1, so 0 is refused and echoed in the message.
    QTest::newRow("page zero") << QStringList{"--page", "0", "veri.pdf"} << 0 << 0
                               << "tarlen: --page seçeneğinin değeri 1 ya da daha büyük bir tam "
                                  "sayı olmalı: 0\n";
    QTest::newRow("page not a number")
        << QStringList{"--page", "iki", "veri.pdf"} << 0 << 0
        << "tarlen: --page seçeneğinin değeri 1 ya da daha büyük bir tam sayı olmalı: iki\n";
    // The resolution must lie from 1 to 10000, and the raw argument is echoed as typed.
    QTest::newRow("resolution beyond the highest")
        << QStringList{"--dpi", "10001", "veri.pdf"} << 0 << 0
        << "tarlen: --dpi seçeneğinin değeri 1 ile 10000 arasında bir tam sayı olmalı: 10001\n";
    // Only whole numbers are accepted, so 150.5 fails the same range check.
    QTest::newRow("resolution with a fraction")
        << QStringList{"--dpi", "150.5", "veri.pdf"} << 0 << 0
        << "tarlen: --dpi seçeneğinin değeri 1 ile 10000 arasında bir tam sayı olmalı: 150.5\n";
    // --page is last, so it fails like any option that is missing its value.
    QTest::newRow("page without its value") << QStringList{"veri.pdf", "--page"} << 0 << 0
                                            << "tarlen: --page seçeneğinin değeri eksik\n";
}

// Rows with an error check only the failure and stop there. The other rows check that the picture,
// page and resolution were all read.
void TestCommandLine::pdfPageAndResolution()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, page);
    QFETCH(int, dpi);
    QFETCH(QString, error);

    const CommandLine commandLine = parseCommandLine(tarlenWith(arguments));

    if (!error.isEmpty()) {
        QCOMPARE(commandLine.action, CommandLineAction::Fail);
        QCOMPARE(commandLine.text, error);
        // kCommandLineErrorStatus is the same status 2 that parse_data expects for its failures.
        QCOMPARE(commandLine.exitStatus, kCommandLineErrorStatus);
        return;
    }
    QCOMPARE(commandLine.action, CommandLineAction::Run);
    QCOMPARE(commandLine.picture, std::optional<QString>(QStringLiteral("veri.pdf")));
    QCOMPARE(commandLine.page.value_or(0), page);
    QCOMPARE(commandLine.dpi.value_or(0), dpi);
}

void TestCommandLine::helpListsEveryOptionOnItsOwnLine()
{
    // Split on '\n' so each help line can be matched on its own.
    const QStringList lines = parseCommandLine(tarlenWith({"--help"})).text.split(u'\n');

    QCOMPARE(lines.first(), QStringLiteral("Kullanım: tarlen [seçenekler] [resim]"));
    const QStringList expected{QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
                               QStringLiteral("--page N"), QStringLiteral("--dpi D"),
                               QStringLiteral("resim")};
    for (const QString &start : expected) {
        // Two spaces of indent, the option's exact start, one or more spaces, then a non-blank
        // character. Each option therefore has its description on the same line.
        const QStringList matching = lines.filter(QRegularExpression(
            QStringLiteral("^  ") + QRegularExpression::escape(start) + QStringLiteral(" +\\S")));
        // Exactly one match means the option is neither missing nor listed twice; a failure names
        // the option.
        QVERIFY2(matching.size() == 1, qPrintable(start));
    }
    // Qt's own options are accepted but not offered.
    QVERIFY(lines.filter(QStringLiteral("platform")).isEmpty());
    // Same check as for "platform", for Qt's -style option.
    QVERIFY(lines.filter(QStringLiteral("style")).isEmpty());
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object, so parsing is
// exercised on its own.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
