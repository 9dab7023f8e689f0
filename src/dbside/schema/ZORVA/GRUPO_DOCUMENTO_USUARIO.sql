-- The database users of a document group: they may run the models of its folders.
CREATE TABLE ZORVA.GRUPO_DOCUMENTO_USUARIO (
    ID_GRUPO_DOCUMENTO  NUMBER(10) NOT NULL,
    USUARIO             VARCHAR2(30) NOT NULL,
    PRIMARY KEY (ID_GRUPO_DOCUMENTO, USUARIO)
);
