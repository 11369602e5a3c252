#pragma once

/// \file
/// The umbrella header: everything an application of the engine uses. One line per public header.

/// \namespace orb
/// The engine's public API: types, the frame loop, window, input, drawing, pictures, sound,
/// files, text and logging.
///
/// Functions that need the running engine (the frame loop, window, input, drawing, dialogs,
/// fonts, textures) return neutral values when it is not running (before it has started, after
/// it has shut down, or in a program that does not start it, such as a unit test): false, 0 or
/// empty values, and nothing is shown or drawn. Each declaration says what it gives then.

#include "Orbel/Types.hpp"
#include "Orbel/Text.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Wave.hpp"
#include "Orbel/Dialog.hpp"
#include "Orbel/System.hpp"
#include "Orbel/Window.hpp"
#include "Orbel/Input.hpp"
#include "Orbel/Graphics.hpp"
#include "Orbel/Handle.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Font.hpp"
#include "Orbel/Screenshot.hpp"
#include "Orbel/Dragdrop.hpp"
#include "Orbel/GUI.hpp"
#include "Orbel/Midi.hpp"

/// The application's entry function, run on the main thread once the engine has started.
///
/// The application defines it; the engine's `main()` starts the window, the subsystems and the
/// main thread, and calls it. The program ends when it returns. A typical body makes its
/// resources, then runs the frame loop `while (System::Update()) { ... }`.
void Main();
