// The life of a search dialog's global instance: created hidden with the application
// object as owner, freed by the unit's free routine or, failing that, by the owner. The
// global goes back to null whenever the instance is freed, so it never dangles.
#pragma once

#include "ui/Application.h"
#include "ui/Form.h"

namespace search {

template <typename T>
void createInstance(T*& global, ui::Application& owner) {
    T* form = ui::createForm<T>();
    owner.adopt(form);
    QObject::connect(form, &QObject::destroyed, [&global, form] {
        if (global == form) global = nullptr;
    });
    global = form;
}

// Sets the global to null, then frees the instance it held (null frees nothing).
template <typename T>
void freeInstance(T*& global) {
    T* form = global;
    global = nullptr;
    delete form;
}

} // namespace search
