// The main window (see OknoGl.h).
#include "OknoGl.h"

#include "Pracownik.h"

#include "Errors.h"
#include "Formats.h"
#include "Dialogs.h"
#include "Guard.h"
#include "MonthCalendar.h"
#include "DataGrid.h"
#include "ModuleWindow.h"
#include "ReportService.h"
#include "Raport.h"
#include "FolderDanych.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The wallpaper fills the client area: stretched (cropped to keep its proportions) when
// the picture is smaller than the window was at creation, otherwise centred as it is.
class Tapeta : public QWidget
{
public:
    // The main window is kept only to ask it, at each paint, for the picture and how to place it.
    // The Tapeta sits inside the window's central widget, so the window outlives it.
    Tapeta(TAOknoGl *okno, QWidget *parent) : QWidget(parent), m_okno(okno) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The light fill comes first, so a window with no picture, or the margins around a centred
        // one, show a plain colour.
        p.fillRect(rect(), QColor(236, 241, 247));
        const QPixmap &pic = m_okno->tapeta();
        if (pic.isNull())
            return;
        if (m_okno->tapetaRozciagnieta()) {
            // The picture is scaled to cover the whole widget and centred, so one side spills
            // over. Example: 800x600 in a 1000x600 widget scales to 1000x750, and the target's y
            // is (600-750)/2 = -75, so 75 px are cut at the top and at the bottom.
            const QSize scaled = pic.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(QPoint((width() - scaled.width()) / 2,
                                      (height() - scaled.height()) / 2), scaled);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(target, pic);
        } else {
            // The part kept stands where it stands in the whole picture, which is centred.
            const QSize cala = m_okno->tapetaCala();
            const QRect czesc = m_okno->tapetaCzesc();
            // Example: a 3000x2000 whole picture with its 1920x1080 part read at (540,460), in a
            // 1000x700 widget. The whole would start at (-1000,-650), so the part is drawn at
            // (-460,-190).
            p.drawPixmap((width() - cala.width()) / 2 + czesc.x(), (height() - cala.height()) / 2 + czesc.y(), pic);
        }
    }

private:
    // Not owned.
    TAOknoGl *m_okno;
};

// The client area lays its children out itself: wallpaper everywhere, calendar anchored
// bottom-left, quick operations anchored top-right.
class Pulpit : public QWidget
{
public:
    using QWidget::QWidget;
    // Filled in after construction by the window. resizeEvent skips any that are still null.
    QWidget *tapeta = nullptr;
    QWidget *kalendarz = nullptr;
    QWidget *szybkie = nullptr;

protected:
    // Placement happens only on resize and uses each child's current sizeHint. A child whose hint
    // changes later keeps its old geometry until the next resize.
    void resizeEvent(QResizeEvent *) override
    {
        const int margin = 12;
        if (tapeta)
            tapeta->setGeometry(rect());
        if (kalendarz) {
            const QSize s = kalendarz->sizeHint();
            // Example: a 250x200 calendar in a 600 px high area goes to (12, 388), since 600 - 200
            // - 12 = 388.
            kalendarz->setGeometry(margin, height() - s.height() - margin, s.width(), s.height());
        }
        if (szybkie) {
            const QSize s = szybkie->sizeHint();
            szybkie->setGeometry(width() - s.width() - margin, margin, s.width(), s.height());
        }
    }
};

// Draws a 44x44 rounded square in kolor with the text centred in white. Longer labels get a
// smaller font: four or more characters 11 px ("KPiR"), three 13 px ("FS+"), otherwise 16 px
// ("FV").
QIcon ikona(const QString &znak, const QColor &kolor)
{
    QPixmap pix(44, 44);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kolor);
    p.drawRoundedRect(QRectF(2, 2, 40, 40), 8, 8);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(znak.size() > 3 ? 11 : (znak.size() > 2 ? 13 : 16));
    p.setFont(f);
    p.drawText(QRectF(2, 2, 40, 40), Qt::AlignCenter, znak);
    return QIcon(pix);
}

} // namespace

TAOknoGl::TAOknoGl(const QString &programFolder, Database &db, Dialogs &dialogs,
                   ReportService &raporty, QWidget *parent)
    : QMainWindow(parent), ADOConnection1(db), konfiguracja(dialogs), m_dialogs(dialogs),
      m_raporty(raporty), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("AOknoGl"));
    setWindowTitle(QStringLiteral("Talvena"));
    resize(1024, 700);

    auto *pulpit = new Pulpit(this);
    // The wallpaper is the first child of the client area, so it stacks below the buttons and the
    // calendar made after it and never covers them.
    auto *tapeta = new Tapeta(this, pulpit);
    Image1 = tapeta;
    Image1->setObjectName(QStringLiteral("Image1"));
    pulpit->tapeta = tapeta;

    // Made in the order Tab walks them: the quick operations (top right) before the
    // calendar (bottom left).
    utworzPrzyciski(pulpit);
    pulpit->szybkie = GroupBox1;

    MonthCalendar1 = new MonthCalendar(pulpit);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    // The Polish locale gives the calendar Polish month and day names.
    MonthCalendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    pulpit->kalendarz = MonthCalendar1;
    setCentralWidget(pulpit);

    utworzMenu();

    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    // Panel 1 is fixed at 40 px and panel 2 is at least 200 px wide. Panel 3, added with stretch
    // 1, takes the rest of the bar.
    m_panels[0]->setFixedWidth(40);
    m_panels[1]->setMinimumWidth(200);
    statusBar()->addWidget(m_panels[0]);
    statusBar()->addWidget(m_panels[1]);
    statusBar()->addWidget(m_panels[2], 1);
    statusBar()->setSizeGripEnabled(true);

    frxReport1 = new Raport(m_raporty, false, this);

    AutoRun = new QTimer(this);
    AutoRun->setObjectName(QStringLiteral("AutoRun"));
    AutoRun->setSingleShot(true);
    AutoRun->setInterval(200);
    // The timer is only set up here and nothing in this file starts it. Whoever starts it gets
    // AutoRunTimer 200 ms later, once.
    connect(AutoRun, &QTimer::timeout, this, guarded([this] { AutoRunTimer(); }));

    // Must come last: FormCreate uses MonthCalendar1, Label1 and Image1, which are all made above.
    FormCreate();
}

TAOknoGl::~TAOknoGl() = default;

void TAOknoGl::utworzMenu()
{
    QMenu *plik = menuBar()->addMenu(QStringLiteral("&Plik"));
    Zamknij1 = plik->addAction(QStringLiteral("&Zamknij"));
    // close() goes through closeEvent, so the table layout is still saved when leaving from the
    // menu.
    connect(Zamknij1, &QAction::triggered, this, [this] { close(); });

    // The module windows come later (polacz): each item finds its window when chosen.
    auto toggle = [this](QMenu *menu, const QString &caption, std::function<QWidget *()> okno) {
        // Qt flips a checkable item's mark itself when it is triggered. Przelacz then sets the
        // mark again to match the window's real state.
        QAction *a = menu->addAction(caption);
        a->setCheckable(true);
        // okno() is called at each trigger, not here, because m_moduly is still empty until
        // polacz.
        connect(a, &QAction::triggered, this, guarded([this, a, okno](bool) { Przelacz(okno(), a); }));
        return a;
    };
    QMenu *program = menuBar()->addMenu(QStringLiteral("&Talvena"));
    Ustawieniaprogramu1 = toggle(program, QStringLiteral("&Ustawienia programu"),
                                 [this] { return oknoModulu(m_moduly.Ustawienia); });
    program->addSeparator();
    BazaKontrahentow1 = toggle(program, QStringLiteral("Baza &Kontrahentów"),
                               [this] { return oknoModulu(m_moduly.Kontrahenci); });
    BazaTowarowiUslug1 = toggle(program, QStringLiteral("Baza &Towarów i Usług"),
                                [this] { return oknoModulu(m_moduly.Towary); });
    Magazyn1 = toggle(program, QStringLiteral("&Magazyn"), [this] { return oknoModulu(m_moduly.Magazyn); });
    program->addSeparator();
    BazaFaktur1 = toggle(program, QStringLiteral("Baza &Faktur"),
                         [this] { return oknoModulu(m_moduly.ListaFaktur); });

    QMenu *ewidencje = menuBar()->addMenu(QStringLiteral("&Ewidencje i Raporty"));
    EwidencjeVAT1 = toggle(ewidencje, QStringLiteral("Ewidencje &VAT"),
                           [this] { return oknoModulu(m_moduly.Ewidencje); });
    PodatkowaKsiega1 = toggle(ewidencje, QStringLiteral("&Podatkowa Księga Przychodów i Rozchodów"),
                              [this] { return oknoModulu(m_moduly.PodatkowaKsiega); });

    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    QMenu *admin = narzedzia->addMenu(QStringLiteral("&Administracyjne"));
    EksportdanychzTalvena1 = admin->addAction(QStringLiteral("&Eksport danych z Talvena"));
    admin->addSeparator();
    Kopiazapasowa1 = admin->addAction(QStringLiteral("&Kopia zapasowa bazy danych…"));
    Kopiazapasowa1->setObjectName(QStringLiteral("Kopiazapasowa1"));
    connect(Kopiazapasowa1, &QAction::triggered, this, guarded([this] { Kopiazapasowa1Click(); }));
    Przywroczkopii1 = admin->addAction(QStringLiteral("&Przywróć bazę danych z kopii…"));
    Przywroczkopii1->setObjectName(QStringLiteral("Przywroczkopii1"));
    connect(Przywroczkopii1, &QAction::triggered, this, guarded([this] { Przywroczkopii1Click(); }));
    connect(EksportdanychzTalvena1, &QAction::triggered, this, guarded([this](bool) {
        // Unlike the toggles, the export window is never hidden from the menu; each choice shows
        // it and brings it forward. Nothing happens while no export window is wired.
        if (!m_moduly.ExportDanych)
            return;
        QWidget *eksport = m_moduly.ExportDanych();
        eksport->show();
        eksport->raise();
        eksport->activateWindow();
    }));

    QMenu *pomoc = menuBar()->addMenu(QStringLiteral("P&omoc"));
    Oprogramie1 = toggle(pomoc, QStringLiteral("&O programie..."),
                         [this] { return oknoModulu(m_moduly.Oprogramie); });
}

void TAOknoGl::utworzPrzyciski(QWidget *parent)
{
    // Nine buttons sit in a 5-row, 2-column grid. Row 0 holds only the invoice-base button.
    GroupBox1 = new QGroupBox(QStringLiteral("Szybkie operacje: "), parent);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout;
    grid->setSpacing(6);

    struct Opis
    {
        int row, column;
        QString hint, znak;
        QColor kolor;
    };
    // The index of each entry is also its SpeedButton index and the index the click handlers below
    // use, so reordering the table moves the handlers with it.
    const Opis opisy[9] = {
        {0, 0, QStringLiteral("otwórz bazę faktur"), QStringLiteral("FV"), QColor(41, 98, 160)},
        {1, 0, QStringLiteral("dodaj fakturę sprzedaży"), QStringLiteral("FS+"), QColor(46, 125, 50)},
        {1, 1, QStringLiteral("dodaj fakturę zakupu"), QStringLiteral("FZ+"), QColor(173, 92, 20)},
        {2, 0, QStringLiteral("dodaj towar"), QStringLiteral("T+"), QColor(94, 53, 177)},
        {2, 1, QStringLiteral("dodaj Kontrahenta"), QStringLiteral("K+"), QColor(0, 121, 140)},
        {3, 0, QStringLiteral("otwórz ustawienia"), QStringLiteral("UST"), QColor(84, 96, 110)},
        {3, 1, QStringLiteral("otwórz magazyn"), QStringLiteral("MAG"), QColor(121, 85, 72)},
        {4, 0, QStringLiteral("drukuj ewidencje VAT"), QStringLiteral("VAT"), QColor(183, 28, 28)},
        {4, 1, QStringLiteral("Podatkowa Księga"), QStringLiteral("KPiR"), QColor(55, 71, 79)},
    };
    for (int i = 0; i < 9; ++i) {
        auto *b = new QToolButton(GroupBox1);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setAutoRaise(true);
        b->setIcon(ikona(opisy[i].znak, opisy[i].kolor));
        b->setIconSize(QSize(44, 44));
        b->setToolTip(opisy[i].hint);
        b->setFixedSize(56, 56);
        // The window filters each button's events to show the button's tooltip in Label1 while the
        // mouse is over it.
        b->installEventFilter(this);
        grid->addWidget(b, opisy[i].row, opisy[i].column, Qt::AlignCenter);
        SpeedButton[i] = b;
    }
    auto clicked = [this](int i, auto handler) {
        connect(SpeedButton[i], &QToolButton::clicked, this, guarded([handler](bool) { handler(); }));
    };
    // The toggling buttons pass the matching menu item, so a window opened by a button and one
    // opened from the menu keep the same check mark.
    clicked(0, [this] { Przelacz(oknoModulu(m_moduly.ListaFaktur), BazaFaktur1); });
    // Buttons 1 to 4 only show their window if it is hidden, then start the new-record work in it.
    clicked(1, [this] { dodajFaktureSprzedazy(); });
    clicked(2, [this] { dodajFaktureZakupu(); });
    clicked(3, [this] { dodajTowar(); });
    clicked(4, [this] { dodajKontrahenta(); });
    clicked(5, [this] { Przelacz(oknoModulu(m_moduly.Ustawienia), Ustawieniaprogramu1); });
    clicked(6, [this] { Przelacz(oknoModulu(m_moduly.Magazyn), Magazyn1); });
    clicked(7, [this] { Przelacz(oknoModulu(m_moduly.Ewidencje), EwidencjeVAT1); });
    clicked(8, [this] { Przelacz(oknoModulu(m_moduly.PodatkowaKsiega), PodatkowaKsiega1); });

    // This placeholder text is cleared in FormCreate.
    Label1 = new QLabel(QStringLiteral("tu jest opis funckji"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // Fixed at two text lines plus 4 px, so a hint that wraps, or clearing it, never changes the
    // group box's height.
    Label1->setFixedHeight(Label1->fontMetrics().height() * 2 + 4);
    auto *box = new QVBoxLayout(GroupBox1);
    box->addLayout(grid);
    box->addWidget(Label1);
    GroupBox1->setMinimumWidth(150);
}

void TAOknoGl::FormCreate()
{
    // Each step that can fail is guarded on its own, so a missing picture or database
    // does not leave the window half made: the steps after it still run.
    sciezka_dane = QDir(m_programFolder).absolutePath() + QStringLiteral("/Dane/");
    // The result decides whether the employee is loaded below, so no query runs when opening the
    // database failed.
    bool polaczono = Guard::run([this] {
        // Any earlier connection is closed before the open.
        ADOConnection1.close();
        przygotujFolderDanych(sciezka_dane);
        const QString baza = sciezka_dane + QStringLiteral("BazaTLQZ.mdb");
        ADOConnection1.open(baza);
        // Reading still works from a read-only folder or file; say so before work is lost.
        if (!QFileInfo(sciezka_dane).isWritable() || !QFileInfo(baza).isWritable())
            m_dialogs.error(QStringLiteral("Baza danych \"%1\" jest tylko do odczytu: zmian nie "
                                          "będzie można zapisać.").arg(baza));
    });
    // Set outside the guard, so FormClose has a path even when the database did not open.
    sciezka_tabela_faktur = sciezka_dane + QStringLiteral("tabela_faktur.dat");
    // The configuration path is built from sciezka_dane, so it must follow the line that sets it.
    konfiguracja.setPath(sciezkaKonfiguracji());
    // The window is still 1024x700 here, from the resize in the constructor. That size is what
    // decides whether the picture is stretched.
    wczytajTapete();
    if (polaczono)
        Guard::run([this] { wczytajPracownika(); });
    // Both ends of the range are today, so the calendar shows only the current date.
    MonthCalendar1->setRange(QDate::currentDate(), QDate::currentDate());
    Label1->clear();
    czyszczenie_ustawien = false;
}

void TAOknoGl::wczytajPracownika()
{
    // The name is kept in pracownik for the rest of the program and also shown in status panel 2.
    pracownik = Pracownik::biezacy(ADOConnection1).nazwiskoImie();
    pokazPracownika(pracownik);
}

void TAOknoGl::Kopiazapasowa1Click()
{
    if (!ADOConnection1.isOpen())
        Database::raiseNotOpen();
    // The default name carries the current time to the minute, so two backups within one minute
    // propose the same name.
    const QString nazwa = QStringLiteral("BazaTLQZ-kopia-%1.mdb")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm")));
    const QString plik = m_dialogs.saveFile(QStringLiteral("Kopia zapasowa bazy danych"),
                                            QStringLiteral("Baza danych Talvena|*.mdb"),
                                            QStringLiteral("mdb"), nazwa, sciezka_dane);
    if (plik.isEmpty())
        return;
    // Absolute paths are compared, so a relative or differently written path to the live file is
    // caught before backupTo would overwrite it.
    if (QFileInfo(plik).absoluteFilePath() == QFileInfo(sciezkaBazy()).absoluteFilePath())
        throw Error(QStringLiteral("Kopia zapasowa nie może zastąpić samej bazy danych:\r%1").arg(plik));
    ADOConnection1.backupTo(plik);
    m_dialogs.information(QStringLiteral("Zapisano kopię zapasową bazy danych:\r%1").arg(plik));
}

void TAOknoGl::Przywroczkopii1Click()
{
    const QString plik = m_dialogs.openFile(QStringLiteral("Przywróć bazę danych z kopii"),
                                            QStringLiteral("Baza danych Talvena|*.mdb"), sciezka_dane);
    if (plik.isEmpty())
        return;
    if (QFileInfo(plik).absoluteFilePath() == QFileInfo(sciezkaBazy()).absoluteFilePath())
        throw Error(QStringLiteral("Wybrany plik jest bieżącą bazą danych:\r%1").arg(plik));
    // Runs before the user is asked, so the question only comes for a file that got past this
    // call.
    Database::checkCopy(plik);
    if (!m_dialogs.question(QStringLiteral("Przywracanie bazy danych."),
                            QStringLiteral("Uwaga!!!\rBieżąca baza danych zostanie zastąpiona kopią:\r%1\r"
                                           "Obecny plik zostanie zachowany jako \"BazaTLQZ.mdb.przed-"
                                           "przywroceniem\".\rCzy przywrócić bazę danych z kopii?")
                                .arg(plik)))
        return;
    // Open windows let go of their data first and read it again from the restored file.
    QList<QWidget *> otwarte;
    // Only module windows that are showing are collected. Hidden ones stay hidden after the
    // restore.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ModuleWindow *>(w) && w->isVisible())
            otwarte << w;
    for (QWidget *w : std::as_const(otwarte))
        w->hide();
    // The scope guard shows the windows again on any exit, including an exception from restoreFrom
    // or wczytajPracownika. Their menu items are checked again to match.
    const auto pokaz = qScopeGuard([&] {
        for (QWidget *w : std::as_const(otwarte)) {
            w->show();
            if (QAction *pozycja = static_cast<ModuleWindow *>(w)->menuItem())
                pozycja->setChecked(true);
        }
    });
    ADOConnection1.restoreFrom(plik, sciezkaBazy());
    // Not guarded on its own: a failure here skips the lists and the message, but the scope guard
    // still shows the windows.
    wczytajPracownika();
    Guard::run([this] { Wczytaj_listy_pomocnicze(); });
    m_dialogs.information(QStringLiteral("Przywrócono bazę danych z kopii:\r%1\rPoprzedni plik "
                                         "zachowano jako:\r%2")
                              .arg(plik, sciezkaBazy() + QStringLiteral(".przed-przywroceniem")));
}

void TAOknoGl::wczytajTapete()
{
    // A missing or unreadable picture leaves a plain background.
    m_wallpaper = QPixmap();
    // All four fields are reset first, so a missing or failed read leaves an empty, consistent
    // state that Tapeta draws as a plain background.
    m_wallpaperPart = QRect();
    m_wallpaperSize = QSize();
    m_stretch = false;
    const QString path = sciezka_dane + QStringLiteral("tapeta.jpg");
    if (QFile::exists(path)) {
        const QSize cala = QImageReader(path).size();
        // The picture is stretched when it is smaller than the window in either dimension.
        // Example: a 1280x600 picture in a 1024x700 window is stretched, because 600 < 700.
        m_stretch = cala.isValid() && (cala.width() < width() || cala.height() < height());
        // Drawn as it is, no more of it shows than the screens hold (or the window, when
        // larger): only that centred part is read.
        QSize widac = size();
        if (QScreen *s = screen())
            widac = widac.expandedTo(s->virtualSize());
        // Example: a 6000x4000 picture with 3840x1080 of screens and a 1024x700 window gives a
        // 3840x1080 part. It starts at ((6000-3840)/2, (4000-1080)/2) = (1080,1460).
        const QSize czesc = cala.boundedTo(widac);
        // The whole picture is read when it will be stretched, when its size is unknown, or when
        // the part would equal the whole.
        odczytajTapete(m_stretch || !cala.isValid() || czesc == cala
                           ? QRect()
                           : QRect(QPoint((cala.width() - czesc.width()) / 2, (cala.height() - czesc.height()) / 2),
                                   czesc));
        // Stretching stays on only if a picture was actually read.
        m_stretch = m_stretch && !m_wallpaper.isNull();
    }
    Image1->update();
}

void TAOknoGl::odczytajTapete(const QRect &czesc)
{
    QImageReader reader(sciezka_dane + QStringLiteral("tapeta.jpg"));
    // The size is taken before setClipRect, so cala is the whole picture's size, not the clip's.
    const QSize cala = reader.size();
    if (czesc.isValid())
        reader.setClipRect(czesc);
    const QImage obraz = reader.read();
    m_wallpaper = QPixmap::fromImage(obraz);
    // When the file gives no size, the decoded image's size stands for the whole picture.
    m_wallpaperSize = obraz.isNull() ? QSize() : (cala.isValid() ? cala : obraz.size());
    // No clip means the part is the whole picture, placed at (0,0).
    m_wallpaperPart = obraz.isNull() ? QRect() : (czesc.isValid() ? czesc : QRect(QPoint(), m_wallpaperSize));
}

void TAOknoGl::setStatusPanel(int panel, const QString &text)
{
    // Panels are numbered 1 to 3 for callers and stored 0 to 2. Any other number is ignored, and
    // statusPanel returns an empty string for it.
    if (panel >= 1 && panel <= 3)
        m_panels[panel - 1]->setText(text);
}

QString TAOknoGl::statusPanel(int panel) const
{
    return (panel >= 1 && panel <= 3) ? m_panels[panel - 1]->text() : QString();
}

void TAOknoGl::pokazPracownika(const QString &nazwisko_imie)
{
    setStatusPanel(2, QStringLiteral("Pracownik: ") + nazwisko_imie);
}

void TAOknoGl::pokazTrybProjektowania(bool wlaczony)
{
    setStatusPanel(3, wlaczony ? QStringLiteral("Praca w trybie projektowania szablonów wydruku...")
                               : QString());
}

// Until this is called every module function is empty. Menu items and buttons then find no window
// and do nothing.
void TAOknoGl::polacz(const Moduly &moduly) { m_moduly = moduly; }

// An empty function gives nullptr, which Przelacz and pokazIWykonaj both treat as nothing to do.
QWidget *TAOknoGl::oknoModulu(const std::function<ModuleWindow *()> &modul) { return modul ? modul() : nullptr; }

void TAOknoGl::AutoRunTimer()
{
    AutoRun->stop();
    // Each step on its own: a bad configuration value does not stop the postal codes.
    Guard::run([this] { Wczytaj_listy_pomocnicze(); });
    Guard::run([this] { Wczytaj_kody(); });
}

void TAOknoGl::Przelacz(QWidget *okno, QAction *pozycja)
{
    if (!okno)
        return;
    // A window shown but covered by another comes forward; only one in sight is hidden.
    auto *modul = qobject_cast<ModuleWindow *>(okno);
    // Only a ModuleWindow can report being covered. A plain QWidget goes straight to the show/hide
    // toggle.
    if (modul && modul->isVisible() && modul->isCovered()) {
        modul->bringForward();
        if (pozycja)
            pozycja->setChecked(true);
        return;
    }
    if (okno->isVisible()) {
        okno->hide();
        if (pozycja)
            pozycja->setChecked(false);
    } else {
        // raise and activateWindow bring a newly shown window in front of the main window and give
        // it focus.
        okno->show();
        okno->raise();
        okno->activateWindow();
        if (pozycja)
            pozycja->setChecked(true);
    }
}

void TAOknoGl::pokazIWykonaj(QWidget *okno, QAction *pozycja, const std::function<void()> &praca)
{
    if (!okno || !praca)
        return;
    // Unlike Przelacz, a window that is already showing is never hidden here, so the work always
    // runs in a visible window.
    if (!okno->isVisible())
        Przelacz(okno, pozycja);
    praca();
}

void TAOknoGl::dodajFaktureSprzedazy()
{
    pokazIWykonaj(oknoModulu(m_moduly.ListaFaktur), BazaFaktur1, m_moduly.nowaFakturaSprzedazy);
}

void TAOknoGl::dodajFaktureZakupu()
{
    pokazIWykonaj(oknoModulu(m_moduly.ListaFaktur), BazaFaktur1, m_moduly.nowaFakturaZakupu);
}

void TAOknoGl::dodajTowar() { pokazIWykonaj(oknoModulu(m_moduly.Towary), BazaTowarowiUslug1, m_moduly.nowyTowar); }

void TAOknoGl::dodajKontrahenta()
{
    pokazIWykonaj(oknoModulu(m_moduly.Kontrahenci), BazaKontrahentow1, m_moduly.nowyKontrahent);
}

bool TAOknoGl::eventFilter(QObject *watched, QEvent *event)
{
    // The loop only finds which button sent the event. Events from any other watched object fall
    // through unchanged.
    for (QToolButton *b : SpeedButton) {
        if (watched != b)
            continue;
        if (event->type() == QEvent::Enter)
            Label1->setText(b->toolTip());
        else if (event->type() == QEvent::Leave)
            Label1->clear();
        break;
    }
    // Always forwards to the base class, so the buttons still get their own enter, leave and click
    // handling.
    return QMainWindow::eventFilter(watched, event);
}

void TAOknoGl::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A window grown past the part of the picture read (a larger screen joined) reads it all.
    if (!m_stretch && !m_wallpaper.isNull() && m_wallpaperPart.size() != m_wallpaperSize
        && (width() > m_wallpaperPart.width() || height() > m_wallpaperPart.height()))
        Guard::run([this] { odczytajTapete(QRect()); });
    if (Image1)
        Image1->update();
}

void TAOknoGl::FormClose()
{
    // The layout is not written when czyszczenie_ustawien is set, or when no saver is wired.
    if (!czyszczenie_ustawien && m_moduly.zapiszUkladTabeli)
        m_moduly.zapiszUkladTabeli(sciezka_tabela_faktur);
}

void TAOknoGl::closeEvent(QCloseEvent *event)
{
    // Guarded, so a failed save cannot stop the window from closing.
    Guard::run([this] { FormClose(); });
    event->accept();
    // The event loop ends even if module windows are still open as separate top-level windows.
    QCoreApplication::quit();
}

// Configuration file (see Konfiguracja.h).

void TAOknoGl::Zapisz_Konfiguracje(const QString &pole, const QString &wartosc)
{
    konfiguracja.set(pole, wartosc);
    // flush writes each entry to the file at once, not at the end of the run.
    konfiguracja.flush();
}

void TAOknoGl::Wczytaj_konfiguracje()
{
    QWidget *lista = oknoModulu(m_moduly.ListaFaktur);
    if (!lista)
        return;
    // The height is applied first and the width second. Each call keeps the list's current value
    // as the default, so a missing or bad entry leaves that side unchanged.
    lista->resize(lista->width(),
                  konfiguracja.number(QStringLiteral("[lista_faktur_height]"), lista->height()));
    lista->resize(konfiguracja.number(QStringLiteral("[lista_faktur_width]"), lista->width()),
                  lista->height());
}
