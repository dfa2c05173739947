// The error window's words for the product's own failures (files, printers): what failed
// and where, then the cause when the system named one we can say in the user's language.
// The database's message translation knows nothing of these, and its users should not
// meet the system's English.
#include "forms/U_Erro.h"

#include "ui/Translation.h"

#include <cerrno>
#include <map>

namespace {

using core::FailureKind;

const std::map<FailureKind, ui::Texts> kFalhas = {
    {FailureKind::CreateFile,
     {"Não foi possível criar o arquivo na pasta %1.", "No fue posible crear el archivo en la carpeta %1.",
      "The file could not be created in the folder %1."}},
    {FailureKind::WriteFile,
     {"Não foi possível gravar o arquivo %1.", "No fue posible grabar el archivo %1.", "The file %1 could not be written."}},
    {FailureKind::ReplaceFile,
     {"Não foi possível substituir o arquivo %1. O arquivo anterior foi mantido.",
      "No fue posible reemplazar el archivo %1. Se mantuvo el archivo anterior.",
      "The file %1 could not be replaced. The previous file was kept."}},
    {FailureKind::OpenPrinter,
     {"Não foi possível abrir a impressora %1.", "No fue posible abrir la impresora %1.", "The printer %1 could not be opened."}},
    {FailureKind::NoPrinter,
     {"Nenhuma impressora está disponível. Escolha imprimir em um arquivo PDF.",
      "No hay ninguna impresora disponible. Elija imprimir en un archivo PDF.",
      "No printer is available. Choose to print to a PDF file."}},
};

const std::map<int, ui::Texts> kCausas = {
    {ENOSPC, {"Não há espaço livre no disco.", "No hay espacio libre en el disco.", "The disk is full."}},
    {EDQUOT, {"A cota de disco foi excedida.", "Se excedió la cuota de disco.", "The disk quota is exceeded."}},
    {EFBIG,
     {"O arquivo excede o tamanho permitido.", "El archivo excede el tamaño permitido.", "The file exceeds the allowed size."}},
    {EACCES, {"Sem permissão de acesso.", "Sin permiso de acceso.", "Permission denied."}},
    {EPERM, {"Sem permissão de acesso.", "Sin permiso de acceso.", "Permission denied."}},
    {EROFS, {"O disco é somente leitura.", "El disco es de solo lectura.", "The disk is read-only."}},
    {ENOENT, {"A pasta não existe.", "La carpeta no existe.", "The folder does not exist."}},
    {EIO, {"Erro de leitura ou gravação no disco.", "Error de lectura o escritura en el disco.", "Input/output error."}},
};

} // namespace

QString MensagemFalhaLocal(const core::LocalFailure& falha, int idioma) {
    QString texto = ui::messageFor(kFalhas.at(falha.kind()), idioma).arg(QString::fromStdString(falha.where()));
    const auto causa = kCausas.find(falha.osError());
    if (causa != kCausas.end()) texto += QLatin1Char('\n') + ui::messageFor(causa->second, idioma);
    return texto;
}
