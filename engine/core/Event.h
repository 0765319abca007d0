#pragma once
// A multicast event: subscribers are called in subscription order. A handler
// may unsubscribe itself (or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <deque>

namespace qv {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint32_t;

    Token Subscribe(Handler handler) {
        Token token = ++lastToken;
        handlers.push_back({token, std::move(handler)});
        return token;
    }
    void Unsubscribe(Token token) {
        for (auto& entry : handlers) {
            if (entry.token == token) entry.token = 0;
        }
        if (raising == 0) Compact();
    }
    void Invoke(Args... args) {
        ++raising;
        // Handlers added while raising wait for the next raise.
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers[i].token != 0 && handlers[i].handler) {
                // A deque keeps this handler in place even if it subscribes others.
                handlers[i].handler(args...);
            }
        }
        if (--raising == 0) Compact();
    }
    void Clear() {
        for (auto& entry : handlers) entry.token = 0;
        if (raising == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : handlers) n += entry.token != 0 ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers, [](const Entry& e) { return e.token == 0; });
    }
    std::deque<Entry> handlers;
    Token lastToken = 0;
    int raising = 0;
};

}  // namespace qv
