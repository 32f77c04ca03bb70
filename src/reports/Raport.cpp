// Report object (see Raport.h).
#include "Raport.h"

namespace {
bool g_designMode = false;
}

Raport::Raport(Database *db, bool zEdycjaSzablonu, QObject *parent)
    : QObject(parent), m_db(db), m_zEdycja(zEdycjaSzablonu)
{
}

Raport::~Raport() = default;

void Raport::setDesignMode(bool on) { g_designMode = on; }
bool Raport::designMode() { return g_designMode; }
