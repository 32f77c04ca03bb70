// A peer window a window talks to, made on its first use: the composition root hands a
// window its peers as Sasiad values, so making a window makes none of its peers; a peer is
// made when a command first needs it (get() or ->). jesliJest() gives the peer only when
// it is made already, for what concerns a window on the screen (is it visible, close it).
// A window made beforehand (tests, benchmarks) is given as its pointer; an empty Sasiad
// (or nullptr) is no peer at all.
#pragma once

#include <functional>

template <class T>
class Sasiad
{
public:
    Sasiad() = default;
    Sasiad(std::nullptr_t) {}
    // A window made already.
    Sasiad(T *okno)
    {
        if (okno)
            m_zbuduj = m_jesliJest = [okno] { return okno; };
    }
    // zbuduj makes the window when it is not made yet and gives it; jesliJest gives it
    // when made, else nullptr.
    Sasiad(std::function<T *()> zbuduj, std::function<T *()> jesliJest)
        : m_zbuduj(std::move(zbuduj)), m_jesliJest(std::move(jesliJest))
    {
    }

    // The peer, made now when it is not yet; nullptr without a peer.
    T *get() const { return m_zbuduj ? m_zbuduj() : nullptr; }
    T *operator->() const { return get(); }
    // The peer when it is made, else nullptr; never makes it.
    T *jesliJest() const { return m_jesliJest ? m_jesliJest() : nullptr; }
    // There is a peer (made or to be made on first use).
    explicit operator bool() const { return bool(m_zbuduj); }

private:
    std::function<T *()> m_zbuduj;
    std::function<T *()> m_jesliJest;
};
