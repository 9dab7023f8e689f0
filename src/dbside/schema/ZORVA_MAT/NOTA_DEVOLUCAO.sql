-- A devolution to a supplier, issued with an outgoing note.
CREATE TABLE ZORVA_MAT.NOTA_DEVOLUCAO (
    ID_NOTA_DEVOLUCAO      NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_SAIDA  NUMBER(10)
);
