// The design surface's tab notebooks: a new sheet for the selected notebook,
// and a click on a tab that shows its sheet, so the objects of every sheet
// can be reached and new objects land on the sheet in view.
#include "designer/DesignSurface.h"
#include "model/KindTable.h"
#include "model/ObjectBlock.h"
#include "model/ProjectOps.h"
#include "objects/containers/TabNotebookWidget.h"
#include "runtime/AutoRunForm.h"

#include <QTabBar>
#include <QTabWidget>

namespace dovetrel {

TAuObject* DesignSurface::selectedNotebook() const {
    TAuObject* object = selectedObject();
    if (object && object->ObjectType == otTabSheet) object = object->Parent;
    return object && object->ObjectType == otTabNotebook ? object : nullptr;
}

TAuObject* DesignSurface::newTabSheet() {
    TAuObject* notebook = selectedNotebook();
    if (!notebook) return nullptr;
    emit editStarting();
    auto sheet = NewAuObject();
    sheet->ObjectType = otTabSheet;
    sheet->ObjectName = FreeObjectName(notebook, otTabSheet);
    sheet->Block = CreateObjectBlock(otTabSheet);
    sheet->Block->initNew(sheet->ObjectName);
    TAuObject* added = notebook->appendChild(std::move(sheet));
    m_form.session().childObjectsReplaced(*notebook);
    if (auto* book = dynamic_cast<TAuTabNotebook*>(controlOf(*notebook))) book->rebuildIcons();
    select(added);
    refresh();
    emit edited(QStringLiteral("New TabSheet"));
    emit selectionChanged();
    return added;
}

bool DesignSurface::showTabAt(TAuObject& hit, const QPoint& at) {
    auto* book = hit.ObjectType == otTabNotebook ? dynamic_cast<TAuTabNotebook*>(controlOf(hit)) : nullptr;
    const auto* bar = book ? book->pageControl()->findChild<QTabBar*>() : nullptr;
    if (!bar || !bar->isVisibleTo(&m_form)) return false;
    const int index = bar->tabAt(bar->mapFrom(&m_form, at));
    if (index < 0 || index == book->activePageIndex()) return false;
    emit editStarting();
    book->setActivePageIndex(index);
    // The objects of the sheet that went out of view are no longer reachable.
    clearSelection();
    refresh();
    emit edited(QStringLiteral("Show TabSheet"));
    return true;
}

} // namespace dovetrel
