-- A goods return whose value abates payable titles of its supplier.
CREATE TABLE ZORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO (
    ID_NOTA_DEVOLUCAO_ABATIMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_DEVOLUCAO             NUMBER(10),
    NUMERO_NOTA                   NUMBER(10)
);
