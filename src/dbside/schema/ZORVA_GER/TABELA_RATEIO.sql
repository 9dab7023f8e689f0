-- Apportionment tables: a named split of a value over commitments and cost objects.
CREATE TABLE ZORVA_GER.TABELA_RATEIO (
    ID_TABELA_RATEIO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO         VARCHAR2(100)
);
