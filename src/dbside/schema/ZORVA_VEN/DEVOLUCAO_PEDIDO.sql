-- A goods return registered against the returned order: the invoice given back, the reason, the
-- return type letter (D return, B bonus, Q weight break, R re-invoicing, O abatement on another
-- sale), the order that takes the abatement, who registered it and when.
CREATE TABLE ZORVA_VEN.DEVOLUCAO_PEDIDO (
    ID_DEVOLUCAO_PEDIDO           NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PEDIDO             NUMBER(10) NOT NULL,
    SEQUENCIAL_NOTA_SAIDA         NUMBER(10),
    CODIGO_MOTIVO_DEVOLUCAO       NUMBER(10),
    TIPO_DEVOLUCAO                VARCHAR2(1),
    SEQUENCIAL_PEDIDO_ABATIMENTO  NUMBER(10),
    USUARIO                       VARCHAR2(30),
    DATA_DEVOLUCAO                DATE
);
