#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace orb {

// Idle hooks of the window thread: each registered hook runs once per turn of the window
// thread's loop (about every millisecond), on the window thread, after that turn's event
// and before its sleep. A hook must return quickly. Registration is allowed from any thread.
class WindowThreadHooks {
public:
    using Hook = std::function<void()>;

    // Adds a hook and returns its id (never 0).
    static int add(Hook hook) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        const int id = ++r.lastId;
        r.hooks.emplace_back(id, std::move(hook));
        r.version++;
        return id;
    }

    // Removes the hook with that id; unknown ids are ignored.
    static void remove(int id) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.hooks, [id](const auto& entry) { return entry.first == id; });
        r.version++;
    }

    // Runs every hook once. Called by the window thread's loop.
    static void runAll() {
        Registry& r = registry();
        thread_local std::vector<std::pair<int, Hook>> snapshot;
        thread_local unsigned long long seenVersion = ~0ULL;
        {
            std::lock_guard lock(r.mutex);
            if (r.version != seenVersion) {
                snapshot = r.hooks;
                seenVersion = r.version;
            }
        }
        for (auto& entry : snapshot) {
            entry.second();
        }
    }

private:
    struct Registry {
        std::mutex mutex;
        std::vector<std::pair<int, Hook>> hooks;
        int lastId = 0;
        unsigned long long version = 0;
    };

    static Registry& registry() {
        static Registry r;
        return r;
    }
};

} // namespace orb
