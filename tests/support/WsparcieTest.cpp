// The test helpers themselves: a check that reads nothing, a question nobody expected or
// an error box nobody read must fail the test that meets it, never pass it by accident.
#include "support/PdfText.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QTemporaryDir>

// Two unreadable inputs, a file of plain text named like a PDF and a path where no file exists,
// must each add exactly one nonfatal failure whose text contains "pdftotext failed".
TEST(PdfTextTest, AFileTheToolCannotReadFailsTheTest)
{
    QTemporaryDir dir;
    const QString notPdf = dir.filePath(QStringLiteral("nie.pdf"));
    QFile f(notPdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest PDF");
    f.close();
    EXPECT_NONFATAL_FAILURE(pdfText(notPdf), "pdftotext failed");
    EXPECT_NONFATAL_FAILURE(pdfText(dir.filePath(QStringLiteral("brak.pdf"))), "pdftotext failed");
}

TEST(PdfTextTest, AMissingToolFailsTheTest)
{
    QTemporaryDir empty;
    // PATH is pointed at an empty folder so the tool cannot be found, and its old value is put
    // back after the check, because EXPECT_NONFATAL_FAILURE does not end the test.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    QString text;
    // The result is assigned inside the check so it can be tested afterwards: a tool that did not
    // start must give empty text.
    EXPECT_NONFATAL_FAILURE(text = pdfText(QStringLiteral("x.pdf")), "pdftotext did not start");
    qputenv("PATH", path);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ScriptedDialogsTest, AQuestionWithoutAQueuedAnswerFailsTheTest)
{
    ScriptedDialogs d;
    EXPECT_NONFATAL_FAILURE(d.question(QStringLiteral("Usuwanie"), QStringLiteral("Usunąć?")),
                            "no answer was queued");
    EXPECT_NONFATAL_FAILURE(d.saveChanges(QStringLiteral("Kontrahent"), QStringLiteral("Zapisać zmiany?")),
                            "no answer was queued");
    // Reading the boxes marks them as read; here none are error boxes, so this does not change
    // what verify() decides.
    d.shown();
    d.queueAnswer(true);
    d.queueChoice(Dialogs::SaveChoice::Discard);
    EXPECT_TRUE(d.question(QStringLiteral("Usuwanie"), QStringLiteral("Usunąć?")));
    EXPECT_EQ(d.saveChanges(QStringLiteral("Kontrahent"), QStringLiteral("Zapisać zmiany?")),
              Dialogs::SaveChoice::Discard);
    // Passes: each queued answer was taken by a question, and no error box was recorded.
    d.verify();
}

TEST(ScriptedDialogsTest, AnErrorBoxTheTestNeverReadFailsItAtTheEnd)
{
    // Each case acts on a fresh ScriptedDialogs; `fails` says whether verify() must then report
    // exactly one failure.
    struct Case
    {
        const char *name;
        std::function<void(ScriptedDialogs &)> act;
        bool fails;
    };
    const Case cases[] = {
        {"unread", [](ScriptedDialogs &d) { d.error(QStringLiteral("Błąd zapisu")); }, true},
        {"forgotten by clearShown",
         [](ScriptedDialogs &d) {
             d.error(QStringLiteral("Błąd zapisu"));
             // clearShown() moves the unread error into the unread list before forgetting it, so
             // verify() still fails.
             d.clearShown();
         },
         true},
        {"read by lastText",
         [](ScriptedDialogs &d) {
             d.error(QStringLiteral("Błąd zapisu"));
             // lastText() marks every box so far as read, the error included.
             EXPECT_EQ(d.lastText(), QStringLiteral("Błąd zapisu"));
         },
         false},
        {"read by shown",
         [](ScriptedDialogs &d) {
             d.error(QStringLiteral("Błąd zapisu"));
             d.information(QStringLiteral("Zapisano"));
             EXPECT_EQ(d.shown().size(), 2);
         },
         false},
        {"an answer no question took", [](ScriptedDialogs &d) { d.queueAnswer(true); }, true},
        {"information only", [](ScriptedDialogs &d) { d.information(QStringLiteral("Zapisano")); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs d;
        c.act(d);
        // An empty expected text matches any failure message; the macro still demands exactly one
        // failure.
        if (c.fails)
            EXPECT_NONFATAL_FAILURE(d.verify(), "");
        else
            d.verify();
    }
}
