// The scroll boxes that host a document component: TAuFlashPlayer, whose
// Flash component does not exist on this platform, so it always shows the
// notice that leads to the vendor's page, and TAuPDFReader, which shows its
// document with Qt PDF. Both load only in a run or a preview.
#pragma once

#include "objects/media/PlayerBlocks.h"

#include <QFrame>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace dovetrel {

class ActionHost;

// The box of colour and border both kinds share, with the notice label that
// stays hidden while a component shows the content.
class DocumentBox : public QFrame {
  public:
    DocumentBox(TColor color, uint8_t borderStyle, ActionHost* host, QWidget* parent = nullptr);

    void setColor(TColor color);
    void setBorderStyle(uint8_t borderStyle);
    // Shows the notice; clicking it hands `address` to the desktop.
    void showNotice(const QString& text, const QString& address);
    QLabel* notice() const { return m_notice; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The component's widget, laid over the client area.
    virtual QWidget* component() const { return nullptr; }

  private:
    ActionHost* m_host;
    QLabel* m_notice;
    QString m_address;
};

class TAuFlashPlayer final : public DocumentBox {
  public:
    using DocumentBox::DocumentBox;
    // Shows the notice that the Flash player is not installed.
    void Run();
};

class TAuPDFReader final : public DocumentBox {
  public:
    using DocumentBox::DocumentBox;
    ~TAuPDFReader() override;
    // A new reader showing `file` (resolved) when that names an existing file.
    void Run(const QString& file);
    QPdfDocument* document() const { return m_document; }

  protected:
    QWidget* component() const override;

  private:
    QPdfDocument* m_document = nullptr;
    QPdfView* m_view = nullptr;
};

} // namespace dovetrel
