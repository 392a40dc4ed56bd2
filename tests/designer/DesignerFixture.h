// A designer main window in the designer role, with its settings file in a
// temporary folder and its boxes recorded (questions answered from a script).
#pragma once

#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "model/RoleState.h"
#include "objects/ObjectControl.h"
#include "runtime/AutoRunForm.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace dovetrel::test {

class DesignerFixture : public WithGuiApp, public ::testing::Test {
  protected:
    void SetUp() override {
        m_saved = roleState();
        roleState().DesignerRole = true;
        window = std::make_unique<DesignerWindow>(sink, dir.filePath(QStringLiteral("quellmaker.ini")));
        window->resize(1100, 800);
    }
    void TearDown() override {
        window.reset();
        roleState() = m_saved;
    }

    TAuObject& root() { return *window->workingForm().rootObject(); }
    DesignSurface& surface() { return window->surface(); }
    // Where a point of the form's client area lies on the surface.
    QPoint onSurface(QPoint clientPoint) {
        const QWidget* rootWidget = controlOf(root())->widget();
        return rootWidget->mapTo(&window->workingForm(), clientPoint);
    }
    TAuObject* add(TObjectType kind, QPoint clientPoint) {
        return surface().addObject(kind, onSurface(clientPoint));
    }

    QTemporaryDir dir;
    ScriptedSink sink;
    std::unique_ptr<DesignerWindow> window;

  private:
    RoleState m_saved;
};

} // namespace dovetrel::test
