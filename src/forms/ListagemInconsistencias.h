// What the error window's accounting path asks of the accounting inconsistencies window.
// That window builds on the form framework, so the error window cannot name it; it
// reaches it through this interface and a factory that the library installs at load.
#pragma once

#include <functional>
#include <memory>

namespace ui { class Form; }

class ListagemInconsistencias {
public:
    virtual ~ListagemInconsistencias() = default;

    virtual ui::Form& Janela() = 0;          // the window, shown modally by the error window
    virtual void ReabrirListagem() = 0;      // closes and reopens the listing; db::Error passes
    virtual bool ListagemVazia() const = 0;  // true when the open listing holds no row
};

// Creates the window (its creation step runs: company and period texts, the listing
// opened). Exceptions pass to the caller.
using CriarListagemInconsistencias = std::function<std::unique_ptr<ListagemInconsistencias>()>;
