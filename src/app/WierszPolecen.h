// The program without windows, for scripts and for work on many files: an option of the
// command line does one job on the data folder, writes its confirmation to standard output
// or its refusal (the same Polish text a window shows) to standard error, and ends the
// program with an exit code. Each option is one row of a table (name, arguments, what it
// does), so a new job is one row more.
#pragma once

#include <QString>
#include <QStringList>

namespace WierszPolecen {

// Exit codes.
constexpr int kWykonano = 0;
constexpr int kOdmowa = 1;        // the job was refused or failed
constexpr int kBledneWywolanie = 2; // the command line itself is wrong

// True when the arguments (without the program's name) hold one of the options, so the
// program does that job instead of opening its windows.
bool czyPolecenie(const QStringList &argumenty);
// Whether the job lays out a printout (a --pdf-… option), which needs fonts and so a
// graphical application without a screen; the structured files (FA(3), JPK) need the
// core alone.
bool czyWydruk(const QStringList &argumenty);

// Does the job; the data folder is the one of "--dane FOLDER", or "Dane" beside the program.
int wykonaj(const QStringList &argumenty, const QString &folderProgramu);

// The help text of "--help".
QString pomoc();

} // namespace WierszPolecen
