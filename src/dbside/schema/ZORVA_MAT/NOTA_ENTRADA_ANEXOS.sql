-- Files attached to an inbound invoice (scanned notes, bills of lading).
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA_ANEXOS (
    ID_NOTA_ENTRADA_ANEXOS   NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
    DESCRICAO                VARCHAR2(250),
    NOME_ARQUIVO             VARCHAR2(1000),
    ARQUIVO                  BLOB
);
