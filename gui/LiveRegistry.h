#pragma once
// The live windows of a window layer, oldest first. The window a name means is
// the newest of that name still alive: a page opened again is the one its
// handlers address, never the one closed before it.

#include <algorithm>
#include <string>
#include <vector>

namespace gui {

template <class Window>
class LiveRegistry {
public:
    void add(Window* window) { windows_.push_back(window); }
    void remove(Window* window) { std::erase(windows_, window); }
    // `alive` tells a window still in use from one being torn down.
    template <class Alive>
    Window* newest(const std::string& name, Alive alive) const {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (alive(**it) && (*it)->definition().name == name) return *it;
        return nullptr;
    }
    const std::vector<Window*>& all() const { return windows_; }

private:
    std::vector<Window*> windows_;
};

}  // namespace gui
