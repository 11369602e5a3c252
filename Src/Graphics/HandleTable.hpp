#pragma once

// A resource subsystem's table of records under 32-bit ids. Id 0 is never issued: it names
// the subsystem's null resource. Ids count up from 1 and are not reused until the counter has
// wrapped; after that, ids still in use (and 0) are skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace orb {

// Logs that a table is full (the table's name leads the message).
void LogHandleTableFull(const std::wstring& name);

template <class Record>
class HandleTable {
public:
    static constexpr std::size_t MaxEntriesAfterWrap = 214748364;

    explicit HandleTable(std::wstring name) : m_name(std::move(name)) { resetMap(); }

    const std::wstring& name() const { return m_name; }

    // Adds a record and returns its new id, 0 when no id is free.
    std::uint32_t add(std::shared_ptr<Record> record) {
        const std::uint32_t previous = m_counter++;
        if (previous == 0xFFFFFFFFu) {
            m_wrapped = true;
        }
        if (m_wrapped) {
            if (m_map.size() >= MaxEntriesAfterWrap) {
                LogHandleTableFull(m_name);
                return 0;
            }
            while (m_counter == 0 || m_map.count(m_counter) != 0) {
                ++m_counter;
            }
        }
        m_map.emplace(m_counter, std::move(record));
        return m_counter;
    }

    // Puts a record under an explicit id (the null resource under 0).
    void set(std::uint32_t id, std::shared_ptr<Record> record) { m_map[id] = std::move(record); }

    // The record of an id, or null; never leaves an entry behind.
    std::shared_ptr<Record> find(std::uint32_t id) const {
        const auto it = m_map.find(id);
        return it == m_map.end() ? nullptr : it->second;
    }

    // The record of an id without taking a share of it, or null: for lookups on a hot path whose
    // caller does not keep the pointer past the table's next change.
    const Record* peek(std::uint32_t id) const {
        const auto it = m_map.find(id);
        return it == m_map.end() ? nullptr : it->second.get();
    }

    bool erase(std::uint32_t id) { return m_map.erase(id) != 0; }

    // Empties the table and returns the map to its initial bucket count.
    void clear() {
        m_map.clear();
        resetMap();
    }

    std::size_t size() const { return m_map.size(); }
    std::uint32_t counter() const { return m_counter; }
    bool wrapped() const { return m_wrapped; }

    // For tests of the wrap rule.
    void setCounterForTesting(std::uint32_t counter, bool wrapped) {
        m_counter = counter;
        m_wrapped = wrapped;
    }

private:
    void resetMap() {
        m_map = std::unordered_map<std::uint32_t, std::shared_ptr<Record>>(8);
        m_map.max_load_factor(1.0f);
    }

    std::wstring m_name;
    std::uint32_t m_counter = 0;
    bool m_wrapped = false;
    std::unordered_map<std::uint32_t, std::shared_ptr<Record>> m_map;
};

} // namespace orb
