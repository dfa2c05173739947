// DDL and seed rows of the stand-in's four schema files; see ErpSchemaSql.h.
#include "erp/ErpSchemaSql.h"

namespace erp::schema {
namespace {

// VELSO: session hand-over rows, users and roles, error messages, and the labels of
// every box ever made with the stock position view over them. A view of an attached
// file can only read its own file, so each label carries the product data printed on it.
const char* const kVelso = R"SQL(
CREATE TABLE VELSO_SESSION (
  NAME     VARCHAR2(100),
  N_VALUE  NUMBER,
  C_VALUE  VARCHAR2(4000));
CREATE INDEX VELSO_SESSION_NAME ON VELSO_SESSION (NAME);

CREATE TABLE USUARIO (
  NOME        VARCHAR2(30) NOT NULL PRIMARY KEY,
  SALT        BLOB NOT NULL,
  HASH_SENHA  BLOB NOT NULL,
  ITERACOES   NUMBER NOT NULL);
CREATE TABLE PAPEL (
  NOME        VARCHAR2(30) NOT NULL PRIMARY KEY,
  SALT        BLOB NOT NULL,
  HASH_SENHA  BLOB NOT NULL,
  ITERACOES   NUMBER NOT NULL);
CREATE TABLE USUARIO_PAPEL (
  USUARIO  VARCHAR2(30) NOT NULL REFERENCES USUARIO (NOME),
  PAPEL    VARCHAR2(30) NOT NULL REFERENCES PAPEL (NOME),
  PRIMARY KEY (USUARIO, PAPEL));
CREATE TABLE USUARIO_EMPRESA (
  USUARIO         VARCHAR2(30) NOT NULL REFERENCES USUARIO (NOME),
  CODIGO_EMPRESA  NUMBER NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA));

CREATE TABLE MENSAGEM_ERRO (
  SEQUENCIAL  INTEGER PRIMARY KEY,
  CODIGO_ORA  NUMBER,
  FRAGMENTO   VARCHAR2(200),
  MENSAGEM    VARCHAR2(2000) NOT NULL);
CREATE INDEX MENSAGEM_ERRO_CODIGO ON MENSAGEM_ERRO (CODIGO_ORA);

CREATE TABLE ETIQUETA (
  SEQUENCIAL_ETIQUETA  INTEGER PRIMARY KEY,
  CODIGO_ALMOXARIFADO  NUMBER NOT NULL,
  SEQUENCIAL_LINHA     NUMBER NOT NULL,
  SEQUENCIAL_PRODUTO   NUMBER NOT NULL,
  CODIGO_PRODUTO       NUMERIC NOT NULL,
  DESCRICAO_PRODUTO    VARCHAR2(60),
  PESO                 NUMBER,
  DATA_PRODUCAO        DATE NOT NULL,
  DATA_VALIDADE        DATE,
  TIPO_CLASSIFICACAO   VARCHAR2(3),
  TIPO                 VARCHAR2(1) NOT NULL,
  LIBERADO_SAIDA       NUMBER DEFAULT 0 NOT NULL,
  CANCELADO            NUMBER DEFAULT 0 NOT NULL,
  EXPEDIDO             NUMBER DEFAULT 0 NOT NULL,
  DATA_BAIXA           DATE);

CREATE VIEW V_POSICAO_ETIQUETA AS
SELECT E.SEQUENCIAL_ETIQUETA, E.CODIGO_ALMOXARIFADO, E.SEQUENCIAL_LINHA,
       E.SEQUENCIAL_PRODUTO, E.CODIGO_PRODUTO, E.DESCRICAO_PRODUTO, E.PESO,
       E.DATA_PRODUCAO, E.DATA_VALIDADE, E.TIPO_CLASSIFICACAO, E.TIPO,
       E.LIBERADO_SAIDA, E.CANCELADO, E.EXPEDIDO
  FROM ETIQUETA E
 WHERE E.DATA_BAIXA IS NULL;

INSERT INTO MENSAGEM_ERRO (CODIGO_ORA, MENSAGEM) VALUES
 (1,     'Registro já cadastrado.'),
 (54,    'O registro está em uso por outro usuário. Tente novamente em instantes.'),
 (904,   'Coluna inexistente no comando enviado ao banco de dados.'),
 (942,   'Tabela ou visão não encontrada, ou sem permissão de acesso.'),
 (1013,  'Operação cancelada pelo usuário.'),
 (1017,  'Usuário ou senha inválidos.'),
 (1031,  'Privilégios insuficientes para esta operação.'),
 (1400,  'Campo obrigatório não informado.'),
 (1407,  'Campo obrigatório não informado.'),
 (1476,  'Divisão por zero.'),
 (1722,  'Número inválido.'),
 (1861,  'Data inválida.'),
 (1924,  'Permissão de acesso (role) não concedida ao usuário.'),
 (1979,  'Senha da permissão de acesso (role) inválida.'),
 (2291,  'Registro relacionado não encontrado.'),
 (2292,  'O registro não pode ser excluído: existem registros que dependem dele.'),
 (3113,  'A conexão com o banco de dados foi perdida.'),
 (3114,  'Não há conexão com o banco de dados.'),
 (12899, 'Valor grande demais para o campo.'),
 (16000, 'O banco de dados está aberto somente para leitura: não é possível gravar.');
INSERT INTO MENSAGEM_ERRO (FRAGMENTO, MENSAGEM) VALUES
 ('database is locked', 'O banco de dados está ocupado por outro usuário. Tente novamente em instantes.'),
 ('is not a valid floating point value', 'Valor numérico inválido.'),
 ('is not a valid date', 'Data inválida.');
)SQL";

// VELSO_FIS: companies and the accounting items waiting to be posted, which the
// inconsistency package checks; the listing of its findings is a session table (below).
const char* const kVelsoFis = R"SQL(
CREATE TABLE EMPRESA (
  CODIGO_EMPRESA  INTEGER PRIMARY KEY,
  RAZAO_SOCIAL    VARCHAR2(60) NOT NULL,
  LOGOTIPO        BLOB);

CREATE TABLE CONTABILIZACAO_PENDENTE (
  CHAVE           INTEGER PRIMARY KEY,
  CODIGO_EMPRESA  NUMBER NOT NULL,
  DATA            DATE NOT NULL,
  ESPECIE         VARCHAR2(30) NOT NULL,
  DOCUMENTO       VARCHAR2(30),
  CONTA_DEBITO    VARCHAR2(20),
  CONTA_CREDITO   VARCHAR2(20),
  VALOR           NUMBER);
CREATE INDEX CONTABILIZACAO_PEND_EMPRESA ON CONTABILIZACAO_PENDENTE (CODIGO_EMPRESA);
)SQL";

// VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO: what the inconsistency package found for the
// session's listing.
const char* const kInconsistencia =
    "CODIGO_EMPRESA NUMBER NOT NULL, DATA DATE, CHAVE NUMBER, ESPECIE VARCHAR2(30), DOCUMENTO VARCHAR2(30), "
    "DESCRICAO_ERRO VARCHAR2(4000)";

// VELSO_MAT: warehouses of every company.
const char* const kVelsoMat = R"SQL(
CREATE TABLE ALMOXARIFADO (
  CODIGO_ALMOXARIFADO  INTEGER PRIMARY KEY,
  CODIGO_EMPRESA       NUMBER NOT NULL,
  NOME                 VARCHAR2(60) NOT NULL,
  ATIVO                NUMBER DEFAULT 1 NOT NULL);
CREATE INDEX ALMOXARIFADO_EMPRESA ON ALMOXARIFADO (CODIGO_EMPRESA);
)SQL";

// VELSO_VEN: product lines, products and the stock age report's day bands. Product and
// line codes are texts holding numbers; NUMERIC affinity makes them compare with
// numbers as the server does ('12' = 12).
const char* const kVelsoVen = R"SQL(
CREATE TABLE LINHA (
  SEQUENCIAL_LINHA  INTEGER PRIMARY KEY,
  CODIGO_LINHA      NUMERIC NOT NULL UNIQUE,
  DESCRICAO         VARCHAR2(60) NOT NULL);

CREATE TABLE PRODUTO (
  SEQUENCIAL_PRODUTO  INTEGER PRIMARY KEY,
  CODIGO_PRODUTO      NUMERIC NOT NULL UNIQUE,
  DESCRICAO           VARCHAR2(60) NOT NULL,
  SEQUENCIAL_LINHA    NUMBER NOT NULL,
  TIPO_CLASSIFICACAO  VARCHAR2(3),
  DIAS_VALIDADE       NUMBER);
CREATE INDEX PRODUTO_LINHA ON PRODUTO (SEQUENCIAL_LINHA);

CREATE TABLE PARAM_REL_IDADE_ESTOQUE (
  NUMERO_COLUNA  NUMBER,
  DESCRICAO      VARCHAR2(60),
  VALOR_INICIAL  NUMBER,
  VALOR_FINAL    NUMBER);
)SQL";

} // namespace

const std::vector<SchemaSql>& definitions() {
    static const std::vector<SchemaSql> all = {
        {"velso", kVelso},
        {"velso_fis", kVelsoFis, {{"INCONSISTENCIA_CONTABILIZACAO", kInconsistencia}}},
        {"velso_mat", kVelsoMat},
        {"velso_ven", kVelsoVen}};
    return all;
}

} // namespace erp::schema
