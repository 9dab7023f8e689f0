-- Document models (a contract, a declaration, a term of commitment): TIPO 'R' a report layout
-- kept in MODELO, any other a word-processor file kept in MODELO and written to the temporary
-- folder under NOME_ARQUIVO. The folder decides who may run the model.
CREATE TABLE ZORVA.MODELO_DOCUMENTO (
    ID_MODELO_DOCUMENTO       NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                 VARCHAR2(100),
    TIPO                      VARCHAR2(1),
    MODELO                    BLOB,
    NOME_ARQUIVO              VARCHAR2(200),
    ID_GRUPO_DOCUMENTO_PASTA  NUMBER(10)
);
