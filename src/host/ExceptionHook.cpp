// The handler of unhandled exceptions that DBSync installs.
#include "host/Synchronisation.h"

#include "forms/U_Erro.h"

namespace host {

void installExceptionHook() {
    // The error window's Translate; the default handler serves while F_Erro does not exist.
    InstalarTratamentoErros();
}

} // namespace host
