// Helpers of the media tests: a form context that records events and serves
// a test host, objects of a kind with their control, and generated media.
#pragma once

#include "model/KindTable.h"
#include "model/RoleState.h"
#include "objects/ObjectControl.h"
#include "support/GuiApp.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace dovetrel::test {

class MediaForm final : public FormContext {
  public:
    explicit MediaForm(bool designing) : m_designing(designing) {}
    bool designing() const override { return m_designing; }
    void objectEvent(TAuObject&, ObjectEvent event, const QMouseEvent*) override { events.push_back(event); }
    void menuItemClicked(const TMenuItemData&) override {}
    ActionHost* actionHost() override { return &host; }
    MessageSink& messages() override { return sink; }

    std::vector<ObjectEvent> events;
    TestHost host;
    RecordingSink sink;

  private:
    bool m_designing;
};

// A run (or, with designing, the designer proper) whose program folder is
// `folder`; the role is put back afterwards.
class MediaFixture : WithGuiApp {
  public:
    explicit MediaFixture(bool designing = false, const QString& folder = {}) : m_saved(roleState()) {
        roleState().DesignerRole = designing;
        roleState().ProgramFolder = folder;
        form = std::make_unique<MediaForm>(designing);
    }
    ~MediaFixture() {
        object.reset();
        roleState() = m_saved;
    }
    MediaFixture(const MediaFixture&) = delete;
    MediaFixture& operator=(const MediaFixture&) = delete;

    template <class Block> Block& add(TObjectType kind, int width = 120, int height = 90) {
        object = NewAuObject();
        object->ObjectType = kind;
        object->Block = CreateObjectBlock(kind);
        object->Width = width;
        object->Height = height;
        return static_cast<Block&>(*object->Block);
    }
    // Creates the control once the block holds the values under test.
    template <class Widget> Widget* create() {
        host.resize(320, 240);
        host.show();
        EXPECT_TRUE(CreateObjectControl(*object, &host, *form, true));
        return dynamic_cast<Widget*>(controlOf(*object)->widget());
    }

  private:
    RoleState m_saved;

  public:
    QWidget host;
    std::unique_ptr<MediaForm> form;
    std::unique_ptr<TAuObject> object;
};

// A mono 16-bit PCM WAV file of `ms` milliseconds of silence at 8 kHz.
inline void writeWav(const QString& path, int ms) {
    const QByteArray samples(8 * ms * 2, '\0');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    file.write("RIFF");
    out << quint32(36 + samples.size());
    file.write("WAVEfmt ");
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    file.write("data");
    out << quint32(samples.size());
    file.write(samples);
}

inline void writePicture(const QString& path, QRgb color, const char* format) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, format));
}

} // namespace dovetrel::test

namespace dovetrel::test {

// Lets the event loop run until `done` holds or `ms` have passed.
template <class Done> bool waitUntil(Done done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace dovetrel::test
