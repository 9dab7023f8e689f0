-- Files attached to payable titles: the name without its folder, a description and the contents.
CREATE TABLE ZORVA_FIN.TITULO_PAGAR_ANEXOS (
    ID_TITULO_PAGAR_ANEXOS   NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
    NOME_ARQUIVO             VARCHAR2(1000) NOT NULL,
    DESCRICAO                VARCHAR2(250) NOT NULL,
    ARQUIVO                  BLOB
);
