// The shared query functions and the session hand-over routine.
#include "database/U_VELSO.h"

#include "db/Error.h"
#include "db/ParamList.h"
#include "db/Query.h"
#include "db/Values.h"
#include "db/dialect/RoleCommand.h"

#include <QStringList>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kMarker = QStringLiteral("*BDE*");

// Raises a to z only; accented letters stay as they are.
QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// A table may be qualified by its schema ("VELSO_FIS.EMPRESA"); each part a plain name.
bool isPlainName(const QString& name) {
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() > 2) return false;
    for (const QString& part : parts)
        if (!db::dialect::isPlainIdentifier(part)) return false;
    return true;
}

void checkPlainName(const QString& name) {
    if (!isPlainName(name)) throw db::Error(QStringLiteral("BuscarValor: '%1' is not a plain name").arg(name));
}

} // namespace

QString NomeEmpresa(double codigo_empresa) {
    if (codigo_empresa <= 0) return QStringLiteral("<Todas>");
    db::Query query(kDataBase);
    query.sql().add(QStringLiteral("select RAZAO_SOCIAL NOME from VELSO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.open();
    return query.isEmpty() ? QString() : asciiUpper(query.fieldByName(QStringLiteral("NOME")).asString());
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        db::Query query(kDataBase);
        query.sql().add(QStringLiteral("SELECT LOGOTIPO FROM VELSO_FIS.EMPRESA"));
        query.sql().add(QStringLiteral(" WHERE CODIGO_EMPRESA = VELSO.PKG_VELSO.GET_EMPRESA"));
        query.open();
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull()) return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(query.fieldByName(QStringLiteral("LOGOTIPO")).asBlob(), "BMP")) return nullptr;
        return image;
    } catch (...) {
        return nullptr;
    }
}

QVariant BuscarValor(const QString& tabela, const QString& coluna_resultado, const QString& coluna_chave,
                     const QString& condicao, const QVariant& chave) {
    checkPlainName(tabela);
    checkPlainName(coluna_resultado);
    checkPlainName(coluna_chave);
    db::Query query(kDataBase);
    query.sql().add(QStringLiteral("SELECT ") + coluna_resultado + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + coluna_chave + QStringLiteral(" = :1"));
    if (!condicao.isEmpty()) query.sql().add(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    query.paramByName(QStringLiteral("1")).setAsString(db::values::toText(chave));
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

int EmpresaAtual() {
    db::Query query(kDataBase);
    query.sql().add(QStringLiteral("select VELSO.PKG_VELSO.Get_Empresa EMPRESA from dual"));
    query.open();
    return int(query.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

db::DateTime DataServidor() {
    db::Query query(kDataBase);
    query.sql().add(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString UsuarioSessao() {
    db::Query query(kDataBase);
    query.sql().add(QStringLiteral("SELECT USER \"Usuario\" FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("Usuario")).asString();
}

QString LerParametrosSessao() {
    db::Query query(QStringLiteral("data_base"));
    query.sql().add(QStringLiteral("select * from velso.velso_session where name like '*BDE*%' order by n_value"));
    query.open();
    QStringList lines;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        name.remove(kMarker, Qt::CaseSensitive);
        lines.append(name + QLatin1Char('=') + query.fieldByName(QStringLiteral("c_value")).asString());
    }
    query.sql().setText(QStringLiteral("delete velso.velso_session where name like '*BDE*%'"));
    query.execSQL();
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

int sessionLanguage(const QString& parameterText) {
    bool ok = false;
    const int language = db::ParamList::fromText(parameterText).value(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}
