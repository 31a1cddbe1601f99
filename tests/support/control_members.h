#pragma once

#include "ui/handlers/main_window_controls.h"

#include <QMetaType>

// A control of the main window named by its member of MainWindowControls, for the columns of
// the window suites' tables: a row then holds the control itself, not a name to look up.
namespace tarlen::testing {

using ButtonMember = QPushButton *MainWindowControls::*;
using LabelMember = QLabel *MainWindowControls::*;
using OptionMember = QRadioButton *MainWindowControls::*;

} // namespace tarlen::testing

Q_DECLARE_METATYPE(tarlen::testing::ButtonMember)
Q_DECLARE_METATYPE(tarlen::testing::LabelMember)
Q_DECLARE_METATYPE(tarlen::testing::OptionMember)
