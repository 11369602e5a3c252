#pragma once

// Everything an application of the engine uses. One line per public header.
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
#include "Orbel/Midi.hpp"

// The application's entry function, run on the main thread once the engine has started.
void Main();
