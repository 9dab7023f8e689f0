-- Sales regions; a loading list goes to one.
CREATE TABLE ZORVA_FIN.REGIAO_VENDA (
    SEQUENCIAL_REGIAO_VENDA  NUMBER(10) NOT NULL PRIMARY KEY,
    NOME                     VARCHAR2(60)
);
