#include "reports/objects/ReportPalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerReportPalette(PaletteTable& table) {
    table.add(QColor(0xf1c232),
              {
                  {otReport, 44, "Add Report (Report Container)", true, "R"},
                  {otRepBand, 45, "Add RepBand (Report Container)", true, "Bd"},
                  {otRepSubDetailBand, 46, "Add RepSubDetailBand (Report Container)", true, "SD"},
                  {otRepLabel, 47, "Add RepLabel (Report)", true, "La"},
                  {otRepDBText, 48, "Add RepDBText (Report and Database Data)", true, "DT"},
                  {otRepDBRichText, 49, "Add RepDBRichText (Report and Database Data)", true, "DR"},
                  {otRepDBImage, 50, "Add RepDBImage (Report and Database Data)", true, "DI"},
                  {otRepExpr, 51, "Add RepSUM (Report)", true, "Σ"},
                  {otRepSysData, 52, "Add RepSysData (Report)", true, "Sy"},
                  {otRepMemo, 53, "Add RepMemo (Report)", true, "Mm"},
                  {otRepRichText, 54, "Add RepRichText (Report)", true, "Rt"},
                  {otRepImage, 55, "Add RepImage (Report)", true, "Im"},
                  {otRepShape, 56, "Add RepShape (Report)", true, "Sh"},
                  {otRepContainer, 57, "Add RepContainer (Report)", true, "Ct"},
              });
}

} // namespace dovetrel
