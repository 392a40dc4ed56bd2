// TAuTabNotebook and its TAuTabSheet pages: the sheets' widgets are the pages
// of the notebook's page control, and each sheet's icon is drawn on its tab.
#pragma once

#include "objects/ObjectControl.h"
#include "objects/containers/TabNotebookBlock.h"

#include <QMetaObject>

class QTabWidget;

namespace dovetrel {

class TAuTabSheet;
class PageControl;

class TAuTabNotebook final : public ObjectControl {
  public:
    TAuTabNotebook(TAuObject& object, FormContext& form);
    ~TAuTabNotebook() override;
    void applyBlock() override;
    // Sheets go into the page control, which takes them as pages.
    QWidget* childParent() const override;
    // Rebuilds the tab icons, then activates page 0 and page 1 (so that every
    // page is laid out once) and finally the stored active page.
    void childrenLoaded() override;

    QTabWidget* pageControl() const;
    QVariant changeValue() const override;
    // Draws every sheet's icon into a tab icon of the notebook's icon size;
    // a sheet without an icon shows none. Also after the designer adds a sheet.
    void rebuildIcons();
    // The active page, kept in the block's DefaultActivePageIndex so that
    // it is saved and read by name. Setting it is no user's page change and
    // raises nothing (an action's change raises it through modelChanged); an
    // index outside the pages is ignored.
    int activePageIndex() const;
    void setActivePageIndex(int index);

    // Makes the sheet a page, placed by its object's order among the pages.
    void insertSheet(TAuTabSheet& sheet);

  private:
    void pageChanged(int index);
    // Only the current page is shown, laid over the page area.
    void syncPages();

    TabNotebookBlock& m_block;
    PageControl* m_pages;
    QMetaObject::Connection m_pageChanged;
    // Set while pages join and while loading passes over pages 0 and 1: the
    // stored active page is not the one shown meanwhile.
    bool m_holdStored = false;
};

class TAuTabSheet final : public ObjectControl {
  public:
    TAuTabSheet(TAuObject& object, FormContext& form);
    ~TAuTabSheet() override;
    void applyBlock() override;

    const TabSheetBlock& block() const { return m_block; }

  private:
    // The notebook whose page this sheet is; nullptr when the parent is no notebook.
    TAuTabNotebook* notebook() const;

    TabSheetBlock& m_block;
    bool m_joined = false;
};

} // namespace dovetrel
