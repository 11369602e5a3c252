/*
 * Stores an untyped window pointer and hands it back unchanged; it is null until setWindow is
 * called.
 */
#pragma once

#include "Stubs/Desktop/IOrbelClipboard.hpp"

namespace orb {

class CClipboard final : public IOrbelClipboard {
public:
    void setWindow(void* window) override { m_window = window; }
    void* window() const override { return m_window; }

private:
    void* m_window = nullptr;
};

} // namespace orb
