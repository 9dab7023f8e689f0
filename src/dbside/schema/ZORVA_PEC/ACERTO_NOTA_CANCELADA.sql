-- Invoices of a settlement that were cancelled and replaced: an outgoing or an incoming note.
CREATE TABLE ZORVA_PEC.ACERTO_NOTA_CANCELADA (
    ID_ACERTO_NOTA_CANCELADA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ACERTO                 NUMBER(10) NOT NULL,
    SEQUENCIAL_NOTA_SAIDA     NUMBER(10),
    SEQUENCIAL_NOTA_ENTRADA   NUMBER(10)
);
