// The book's entries of a period (see KsiegaOkresu.h).
#include "KsiegaOkresu.h"

#include "Query.h"

namespace KsiegaOkresu {

void otworz(Query &ksiega, const Okres::Zakres &okres)
{
    ksiega.close();
    ksiega.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE Data >= ? AND Data < ? "
                                 "ORDER BY Data, ID_Ksiegi ASC"));
    ksiega.bind(okres.od).bind(okres.przed);
    ksiega.open();
}

} // namespace KsiegaOkresu
