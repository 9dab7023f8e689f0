-- The folders of document models and the document group each belongs to.
CREATE TABLE ZORVA.GRUPO_DOCUMENTO_PASTA (
    ID_GRUPO_DOCUMENTO_PASTA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_GRUPO_DOCUMENTO        NUMBER(10) NOT NULL,
    DESCRICAO                 VARCHAR2(100)
);
