// The main window through its own menu, buttons and start-up: windows in their order,
// toggles with check marks, hover descriptions, the employee panel, first start and the
// failures that must not stop the program.
#include "support/Menu.h"
#include "support/ProgramFixture.h"

#include "Okna.h"
#include "Errors.h"
#include "ExportDanychfrm.h"
#include "Oprogramiefrm.h"
#include "Ustawieniafrm.h"
#include "Kontrahencifrm.h"
#include "Magazynfrm.h"
#include "Towaryfrm.h"
#include "Listafakturfrm.h"
#include "Ewidencjefrm.h"
#include "PodatkowaKsiegafrm.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "MonthCalendar.h"
#include "Raport.h"
#include "OknoGl.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {

using OknoGl = ProgramFixture;

TEST_F(OknoGl, CreatesAllWindowsOnceInTheirOrderWithTheirCaptions)
{
    start();
    const QStringList captions = {
        "Talvena",
        "Talvena - Ustawienia programu",
        "Talvena - Baza Kontrahentów",
        "Talvena - Towary i Usługi",
        "Talvena - Lista Faktur",
        "Talvena - Faktura",
        "Talvena - Wybór Kontrahenta",
        "Talvena - Wybór Towaru",
        "Talvena - Ewidencje i Raporty",
        "Talvena - O programie...",
        "Talvena - Magazyn",
        "Talvena - Zmiana stanu magazynowego",
        "Talvena - Edycja pozycji faktury",
        "Talvena - Export danych z bazy",
        "Talvena - Automatyczna faktura Sprzedaży dla wszystkich towarów ze stanu",
        "Talvena - [automatyczny wpis trybu pracy]",
        "Talvena - [automatyczny wpis trybu pracy]",
        "Talvena - Podatkowa Księga Przychodów i Rozchodów",
        "Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów - [automatyczny tryb]",
        "Talvena - Faktura zaliczkowa",
    };
    const QList<QWidget *> windows = wszystkieOkna();
    ASSERT_EQ(windows.size(), 20);
    for (int i = 0; i < windows.size(); ++i) {
        ASSERT_NE(windows.at(i), nullptr) << i;
        EXPECT_EQ(windows.at(i)->windowTitle(), captions.at(i)) << i;
        EXPECT_FALSE(windows.at(i)->isVisible()) << i;
    }
    EXPECT_EQ(AOknoGl->sciezka_dane, dataFolder());
    EXPECT_EQ(AOknoGl->sciezka_tabela_faktur, dataFolder() + QStringLiteral("tabela_faktur.dat"));
    EXPECT_FALSE(AOknoGl->czyszczenie_ustawien);
    EXPECT_TRUE(AOknoGl->ADOConnection1.isOpen());
    EXPECT_TRUE(AOknoGl->Label1->text().isEmpty());
    EXPECT_EQ(AOknoGl->MonthCalendar1->date(), QDate::currentDate());
    EXPECT_EQ(AOknoGl->MonthCalendar1->endDate(), QDate::currentDate());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(OknoGl, MenuLooksAsDesigned)
{
    start();
    QStringList menus;
    for (QAction *a : AOknoGl->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Plik", "&Talvena", "&Ewidencje i Raporty", "&Narzędzia", "P&omoc"}));
    EXPECT_FALSE(AOknoGl->EksportdanychzTalvena1->isCheckable());
    EXPECT_EQ(bezAkceleratora(AOknoGl->EksportdanychzTalvena1->text()),
              QStringLiteral("Eksport danych z Talvena"));
}

TEST_F(OknoGl, EveryToggleShowsAndHidesItsWindowWithTheCheckMarkInStep)
{
    start();
    struct Toggle
    {
        QAction *item;
        QWidget *window;
    };
    const Toggle toggles[] = {
        {AOknoGl->Ustawieniaprogramu1, Ustawienia},
        {AOknoGl->BazaKontrahentow1, Kontrahenci},
        {AOknoGl->BazaTowarowiUslug1, Towary},
        {AOknoGl->Magazyn1, Magazyn},
        {AOknoGl->BazaFaktur1, ListaFaktur},
        {AOknoGl->EwidencjeVAT1, Ewidencje},
        {AOknoGl->PodatkowaKsiega1, PodatkowaKsiega},
        {AOknoGl->Oprogramie1, Oprogramie},
    };
    for (const auto &t : toggles) {
        const QString name = t.item->text();
        t.item->trigger();
        EXPECT_TRUE(t.window->isVisible()) << name.toStdString();
        EXPECT_TRUE(t.item->isChecked()) << name.toStdString();
        t.item->trigger();
        EXPECT_FALSE(t.window->isVisible()) << name.toStdString();
        EXPECT_FALSE(t.item->isChecked()) << name.toStdString();
        // Closed by its own close box: the mark goes too, and the next choice shows it.
        t.item->trigger();
        t.window->close();
        EXPECT_FALSE(t.window->isVisible()) << name.toStdString();
        EXPECT_FALSE(t.item->isChecked()) << name.toStdString();
        t.item->trigger();
        EXPECT_TRUE(t.window->isVisible()) << name.toStdString();
        EXPECT_TRUE(t.item->isChecked()) << name.toStdString();
        t.window->hide();
        EXPECT_FALSE(t.item->isChecked()) << name.toStdString();
    }
    // The list's own "Zamknij" hides it and clears the mark as well.
    AOknoGl->BazaFaktur1->trigger();
    QAction *zamknij = ListaFaktur->findChild<QAction *>(QStringLiteral("Zamknij1"));
    ASSERT_NE(zamknij, nullptr);
    zamknij->trigger();
    EXPECT_FALSE(ListaFaktur->isVisible());
    EXPECT_FALSE(AOknoGl->BazaFaktur1->isChecked());

    // Export is shown however often it is chosen.
    AOknoGl->EksportdanychzTalvena1->trigger();
    AOknoGl->EksportdanychzTalvena1->trigger();
    EXPECT_TRUE(ExportDanych->isVisible());
}

TEST_F(OknoGl, QuickButtonsToggleOrShowTheirListAndDescribeThemselves)
{
    start();
    const QStringList hints = {"otwórz bazę faktur", "dodaj fakturę sprzedaży", "dodaj fakturę zakupu",
                               "dodaj towar", "dodaj Kontrahenta", "otwórz ustawienia",
                               "otwórz magazyn", "drukuj ewidencje VAT", "Podatkowa Księga"};
    for (int i = 0; i < 9; ++i) {
        QToolButton *b = AOknoGl->SpeedButton[i];
        EXPECT_EQ(b->toolTip(), hints.at(i));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(b, &enter);
        EXPECT_EQ(AOknoGl->Label1->text(), hints.at(i));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
        EXPECT_TRUE(AOknoGl->Label1->text().isEmpty());
    }

    // "dodaj fakturę sprzedaży" shows a hidden list and checks its item; a showing list stays.
    AOknoGl->SpeedButton[1]->click();
    EXPECT_TRUE(ListaFaktur->isVisible());
    EXPECT_TRUE(AOknoGl->BazaFaktur1->isChecked());
    AOknoGl->SpeedButton[2]->click();
    EXPECT_TRUE(ListaFaktur->isVisible());
    // "otwórz bazę faktur" is the toggle: the list lies under the new invoice, so the first
    // click brings it forward and the second hides it.
    ASSERT_TRUE(ListaFaktur->isCovered());
    AOknoGl->SpeedButton[0]->click();
    EXPECT_TRUE(ListaFaktur->isVisible());
    EXPECT_FALSE(ListaFaktur->isCovered());
    AOknoGl->SpeedButton[0]->click();
    EXPECT_FALSE(ListaFaktur->isVisible());
    EXPECT_FALSE(AOknoGl->BazaFaktur1->isChecked());

    AOknoGl->SpeedButton[3]->click();
    EXPECT_TRUE(Towary->isVisible());
    EXPECT_TRUE(AOknoGl->BazaTowarowiUslug1->isChecked());
    AOknoGl->SpeedButton[4]->click();
    EXPECT_TRUE(Kontrahenci->isVisible());
    EXPECT_TRUE(AOknoGl->BazaKontrahentow1->isChecked());

    const struct
    {
        int button;
        QAction *item;
    } toggles[] = {{5, AOknoGl->Ustawieniaprogramu1}, {6, AOknoGl->Magazyn1},
                   {7, AOknoGl->EwidencjeVAT1}, {8, AOknoGl->PodatkowaKsiega1}};
    for (const auto &t : toggles) {
        AOknoGl->SpeedButton[t.button]->click();
        EXPECT_TRUE(t.item->isChecked()) << t.button;
        AOknoGl->SpeedButton[t.button]->click();
        EXPECT_FALSE(t.item->isChecked()) << t.button;
    }
}

TEST_F(OknoGl, EmployeePanelShowsTheFirstEmployee)
{
    struct Case
    {
        QString rows;
        QString panel;
        QString pracownik;
    };
    const Case cases[] = {
        {QStringLiteral("('Nowak', 'Anna')"), QStringLiteral("Pracownik: Nowak Anna"), QStringLiteral("Nowak Anna")},
        {QStringLiteral("('Nowak', 'Anna'), ('Zając', 'Piotr')"), QStringLiteral("Pracownik: Nowak Anna"),
         QStringLiteral("Nowak Anna")},
        {QString(), QStringLiteral("Pracownik:  "), QStringLiteral(" ")},
    };
    for (const auto &c : cases) {
        stop();
        start([&] {
            execOnDatabase(QStringLiteral("DELETE FROM Pracownicy"));
            if (!c.rows.isEmpty())
                execOnDatabase(QStringLiteral("INSERT INTO Pracownicy (Nazwisko, Imie) VALUES ") + c.rows);
        });
        EXPECT_EQ(AOknoGl->statusPanel(2), c.panel);
        EXPECT_EQ(AOknoGl->pracownik, c.pracownik);
        EXPECT_TRUE(AOknoGl->statusPanel(1).isEmpty());
        EXPECT_TRUE(AOknoGl->statusPanel(3).isEmpty());
    }
}

TEST_F(OknoGl, MissingOrBrokenWallpaperLeavesAPlainBackgroundAndTheEmployee)
{
    for (const QByteArray &content : {QByteArray(), QByteArray("to nie jest obraz")}) {
        stop();
        start([&] {
            QFile::remove(dataFolder() + QStringLiteral("tapeta.jpg"));
            if (!content.isEmpty())
                writeFile(QStringLiteral("tapeta.jpg"), content);
        });
        EXPECT_TRUE(AOknoGl->tapeta().isNull());
        EXPECT_EQ(AOknoGl->pracownik, QStringLiteral("Kowalski Jan"));
        EXPECT_EQ(AOknoGl->statusPanel(2), QStringLiteral("Pracownik: Kowalski Jan"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_F(OknoGl, WallpaperIsStretchedOnlyWhenSmallerThanTheWindow)
{
    start();
    // The default picture is larger than the window at creation.
    EXPECT_FALSE(AOknoGl->tapeta().isNull());
    EXPECT_FALSE(AOknoGl->tapetaRozciagnieta());
    stop();
    start([&] {
        QImage small(200, 2000, QImage::Format_RGB32);
        small.fill(Qt::white);
        small.save(dataFolder() + QStringLiteral("tapeta.jpg"), "JPG");
    });
    EXPECT_TRUE(AOknoGl->tapetaRozciagnieta());
}

// A picture larger than the window is read only as far as the screens can show it; the
// window shows, at every size, what the whole picture centred in it shows (read here by
// itself), also when it grows past the part read.
TEST_F(OknoGl, AWallpaperLargerThanTheWindowShowsWhatTheWholePictureWould)
{
    start();
    ASSERT_FALSE(AOknoGl->tapetaRozciagnieta());
    const QImage cala(dataFolder() + QStringLiteral("tapeta.jpg"));
    ASSERT_FALSE(cala.isNull());
    EXPECT_EQ(AOknoGl->tapetaCala(), cala.size());
    EXPECT_LT(qint64(AOknoGl->tapeta().width()) * AOknoGl->tapeta().height(), qint64(cala.width()) * cala.height());
    AOknoGl->show();
    for (const QSize rozmiar : {QSize(1000, 640), QSize(1600, 1000), QSize(2200, 1400), QSize(900, 600)}) {
        AOknoGl->resize(rozmiar);
        QCoreApplication::processEvents();
        const QSize widac = AOknoGl->Image1->size();
        QImage wzor(widac, QImage::Format_RGB32);
        wzor.fill(QColor(236, 241, 247));
        {
            QPainter p(&wzor);
            p.drawImage((widac.width() - cala.width()) / 2, (widac.height() - cala.height()) / 2, cala);
        }
        EXPECT_TRUE(AOknoGl->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32) == wzor)
            << rozmiar.width() << "x" << rozmiar.height();
    }
    // Grown past the part, the window read the whole picture.
    EXPECT_EQ(AOknoGl->tapeta().size(), cala.size());
}

TEST_F(OknoGl, FirstStartMakesTheDataFolderAndKeepsFilesThatAreThere)
{
    // The fixture's first start laid out the defaults.
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("BazaTLQZ.mdb")));
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("tapeta.jpg")));
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("BazaKody.csv")));
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("tapeta.jpg")).isWritable());

    // A fresh database next to files of the user's own: those stay as they are.
    QFile::remove(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
    writeFile(QStringLiteral("BazaKody.csv"), "Kod;Miasto\r\n00-001;Własne\r\n");
    start();
    EXPECT_TRUE(AOknoGl->ADOConnection1.isOpen());
    EXPECT_EQ(readFile(QStringLiteral("BazaKody.csv")), QByteArray("Kod;Miasto\r\n00-001;Własne\r\n"));
    EXPECT_EQ(AOknoGl->pracownik, QStringLiteral("Kowalski Jan"));
}

TEST_F(OknoGl, DatabaseThatCannotBeOpenedIsNamedAndTheProgramGoesOn)
{
    start([&] { writeFile(QStringLiteral("BazaTLQZ.mdb"), QByteArray(8192, '\x7f')); });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(dataFolder() + QStringLiteral("BazaTLQZ.mdb")));
    EXPECT_FALSE(AOknoGl->ADOConnection1.isOpen());
    EXPECT_EQ(wszystkieOkna().size(), 20);
    EXPECT_EQ(AOknoGl->sciezka_tabela_faktur, dataFolder() + QStringLiteral("tabela_faktur.dat"));
    // Windows still toggle, each saying it has no connection; the file was not touched.
    dialogs.clearShown();
    AOknoGl->BazaFaktur1->trigger();
    EXPECT_TRUE(ListaFaktur->isVisible());
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Brak połączenia z bazą danych: plik bazy nie został otwarty przy starcie programu."));
    EXPECT_EQ(readFile(QStringLiteral("BazaTLQZ.mdb")), QByteArray(8192, '\x7f'));
}

TEST_F(OknoGl, DataFolderThatCannotBeMadeIsNamedAndTheProgramGoesOn)
{
    start([&] {
        // A file where the data folder should stand.
        ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
        QFile blocker(programFolder() + QStringLiteral("/Dane"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text,
              QStringLiteral("Nie można utworzyć folderu danych \"%1\".").arg(dataFolder()));
    EXPECT_FALSE(AOknoGl->ADOConnection1.isOpen());
    EXPECT_EQ(wszystkieOkna().size(), 20);
    // Later work that needs the database fails with its own message; the windows still work.
    autoRun();
    AOknoGl->SpeedButton[5]->click();
    EXPECT_TRUE(AOknoGl->Ustawieniaprogramu1->isChecked());
    for (const ScriptedDialogs::Shown &shown : dialogs.shown())
        EXPECT_FALSE(shown.text.isEmpty());
}

TEST_F(OknoGl, ClosingWritesTheInvoiceGridLayoutUnlessDefaultsWereRestored)
{
    start();
    const QString layout = dataFolder() + QStringLiteral("tabela_faktur.dat");
    ListaFaktur->DBGrid1->setColumnWidth(0, 222);
    ListaFaktur->DBGrid1->horizontalHeader()->moveSection(2, 0); // "Kupujący" first
    ListaFaktur->DBGrid1->setColumnHidden(9, true);
    AOknoGl->close();
    ASSERT_TRUE(QFile::exists(layout));

    // The next start loads it: order, widths and visibility survive.
    stop();
    start();
    const QVector<ColumnSpec> columns = ListaFaktur->DBGrid1->columns();
    ASSERT_EQ(columns.size(), 13);
    EXPECT_EQ(columns.at(0).field, QStringLiteral("Kup_Nazwa"));
    EXPECT_EQ(columns.at(1).field, QStringLiteral("Numer_faktury"));
    EXPECT_EQ(columns.at(1).width, 222);
    EXPECT_EQ(columns.at(1).title, QStringLiteral("Numer Faktury"));
    EXPECT_FALSE(columns.at(9).visible);
    EXPECT_EQ(columns.at(7).format, QStringLiteral("#,###,##0.00"));

    // Restored defaults: the file is gone and the exit does not write it again.
    QFile::remove(layout);
    AOknoGl->czyszczenie_ustawien = true;
    AOknoGl->close();
    EXPECT_FALSE(QFile::exists(layout));
}

TEST_F(OknoGl, BrokenLayoutFileKeepsTheDesignColumnsWithAMessage)
{
    start([&] { writeFile(QStringLiteral("tabela_faktur.dat"), "{ zepsuty"); });
    // The list reads the file when it is made, at its first use.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(ListaFaktur->DBGrid1->columns().size(), 13);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("tabela_faktur.dat")));
    EXPECT_EQ(ListaFaktur->DBGrid1->columns().at(0).title, QStringLiteral("Numer Faktury"));
}

TEST_F(OknoGl, ReportObjectsOfferTemplateEditingWhereTheirWindowsNeedIt)
{
    start();
    EXPECT_FALSE(AOknoGl->frxReport1->offersTemplateEditing());
    EXPECT_TRUE(Magazyn->RaportStanuMagazynu->offersTemplateEditing());
    EXPECT_TRUE(Ewidencje->RaportEwidencji->offersTemplateEditing());
    // A template missing from the data folder leaves an empty report, without a message.
    EXPECT_FALSE(AOknoGl->frxReport1->loadFromFile(dataFolder() + QStringLiteral("Brak.fr3")));
    EXPECT_TRUE(AOknoGl->frxReport1->prepare());
    EXPECT_EQ(AOknoGl->frxReport1->pageCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The default templates were laid out in the data folder.
    for (const char *name : {"FakturaQZ.fr3", "FakturaQZKupno.fr3", "RaportMagazynu.fr3",
                             "ArkuszSpisuZNatury.fr3", "EwidencjaVAT.fr3", "EwidencjaVATPusty.fr3",
                             "PodatkowaKsiega.fr3", "PodatkowaKsiegaA4.fr3"})
        EXPECT_TRUE(QFile::exists(dataFolder() + QString::fromLatin1(name))) << name;
}

} // namespace

namespace {

// The module windows belong to the main window (its transient windows), so it never
// covers them; a window shown
// but covered by another comes forward at its button instead of going away.
TEST_F(OknoGl, ModuleWindowsStayAboveTheMainWindowAndACoveredOneComesForward)
{
    start();
    for (QWidget *okno : wszystkieOkna()) {
        if (okno == AOknoGl)
            continue;
        ASSERT_NE(okno->windowHandle(), nullptr) << okno->objectName().toStdString();
        EXPECT_EQ(okno->windowHandle()->transientParent(), AOknoGl->windowHandle()) << okno->objectName().toStdString();
    }
    AOknoGl->BazaKontrahentow1->trigger();
    AOknoGl->BazaTowarowiUslug1->trigger();
    ASSERT_TRUE(Kontrahenci->isVisible());
    ASSERT_TRUE(Towary->isVisible());
    // Both stand in the middle of the screen: the goods list lies over the contractors.
    ASSERT_TRUE(Kontrahenci->frameGeometry().intersects(Towary->frameGeometry()));
    EXPECT_TRUE(Kontrahenci->isCovered());
    EXPECT_FALSE(Towary->isCovered());

    AOknoGl->BazaKontrahentow1->trigger();
    EXPECT_TRUE(Kontrahenci->isVisible()) << "brought forward, not hidden";
    EXPECT_TRUE(AOknoGl->BazaKontrahentow1->isChecked());
    EXPECT_FALSE(Kontrahenci->isCovered());
    EXPECT_TRUE(Towary->isCovered());
    // In sight, the same button hides it.
    AOknoGl->BazaKontrahentow1->trigger();
    EXPECT_FALSE(Kontrahenci->isVisible());
    EXPECT_FALSE(AOknoGl->BazaKontrahentow1->isChecked());
    EXPECT_FALSE(Towary->isCovered());
    // Shown again it lies over the goods list; moved out of its way it covers nothing,
    // and the goods list's button hides that list.
    AOknoGl->BazaKontrahentow1->trigger();
    EXPECT_TRUE(Towary->isCovered());
    Kontrahenci->move(Towary->frameGeometry().right() + 50, Kontrahenci->y());
    EXPECT_FALSE(Towary->isCovered());
    AOknoGl->BazaTowarowiUslug1->trigger();
    EXPECT_FALSE(Towary->isVisible());
    EXPECT_TRUE(Kontrahenci->isVisible());
}

} // namespace
