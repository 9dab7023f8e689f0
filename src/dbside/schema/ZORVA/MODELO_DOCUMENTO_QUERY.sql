-- The statements of a document model: data statements (PESQUISA null or 0), masters or, with
-- ID_QUERY_MASTER, details of a master; lookup statements (PESQUISA 1) of parameter searches.
-- COMANDO_SQL is a SELECT whose ":NAME" markers are named after the model's parameters.
CREATE TABLE ZORVA.MODELO_DOCUMENTO_QUERY (
    ID_MODELO_DOCUMENTO_QUERY  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MODELO_DOCUMENTO        NUMBER(10) NOT NULL,
    NOME                       VARCHAR2(30),
    COMANDO_SQL                CLOB,
    ID_QUERY_MASTER            NUMBER(10),
    PESQUISA                   NUMBER(1)
);
CREATE INDEX ZORVA.IX_MODELO_DOCUMENTO_QUERY ON ZORVA.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO);
