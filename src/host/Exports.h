// The three entry points of the plug-in library libvelso_est04.so, as a host declares
// them. The host loads the library, calls DBSync with the handle of its open connection
// (a db::ConnectionHandle of the shared data access layer), then Ex_F_RIdadeEstoque as
// often as the user asks, then LibExit, and unloads the library. All on the UI thread.
// On 32-bit x86 the arguments travel in registers (EAX, EDX, ECX), as the ERP's hosts
// call library functions; elsewhere the native convention already passes them so.
#pragma once

#include <cstdint>

#if defined(__i386__)
#define VELSO_HOST_CALL __attribute__((regparm(3)))
#else
#define VELSO_HOST_CALL
#endif

extern "C" {

// reserved1 and reserved2 are ignored; connection is the host's connection handle.
using DBSyncFunction = void VELSO_HOST_CALL (*)(void* reserved1, void* connection, void* reserved2);
// Only the lowest byte of modal is read: 0 opens the window modeless, anything else modal.
using Ex_F_RIdadeEstoqueFunction = void VELSO_HOST_CALL (*)(void* reserved, std::uintptr_t modal);
using LibExitFunction = void VELSO_HOST_CALL (*)();

}

// Exported names, for dlsym.
inline constexpr const char* kDBSyncName = "DBSync";
inline constexpr const char* kEx_F_RIdadeEstoqueName = "Ex_F_RIdadeEstoque";
inline constexpr const char* kLibExitName = "LibExit";
