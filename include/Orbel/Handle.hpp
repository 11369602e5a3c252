#pragma once

/// \file
/// Reference-counted resource handles. A resource subsystem keeps its resources in a table of
/// 32-bit ids (id 0 is its null resource); the application holds shared references to a handle
/// record, and the last reference gives the id back to the subsystem.

#include <cstdint>
#include <memory>

namespace orb {

/// The record behind a resource's shared references: it owns one id of a subsystem's table and
/// gives it back when destroyed.
///
/// `Kind` is a tag type with `static void Release(std::uint32_t id)`, the owning subsystem's
/// release operation (as Texture::Handle and Font::Handle).
template <class Kind>
class OrbelHandle {
public:
    /// Takes over `id` (0: the null resource, never released).
    explicit OrbelHandle(std::uint32_t id = 0) : m_id(id) {}
    /// Gives a non-zero id back through `Kind::Release`.
    ~OrbelHandle() {
        if (m_id != 0) {
            Kind::Release(m_id);
        }
    }
    OrbelHandle(const OrbelHandle&) = delete;
    OrbelHandle& operator=(const OrbelHandle&) = delete;

    /// The id in the owning subsystem's table.
    std::uint32_t id() const { return m_id; }

    /// A shared record for `id`: one allocation for the record and its reference counts.
    static std::shared_ptr<OrbelHandle> Make(std::uint32_t id) { return std::make_shared<OrbelHandle>(id); }

private:
    std::uint32_t m_id;
};

} // namespace orb
