-- Freight orders: what a sender ordered carried, and the value its CT-es may take. An order is
-- open ("P") or partly carried ("A") while it has a balance (ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE).
CREATE TABLE ZORVA_FIS.CTE_PEDIDO (
    ID_CTE_PEDIDO     NUMBER(10) NOT NULL PRIMARY KEY,
    ID_REMETENTE      NUMBER(10),
    DATA_EMISSAO      DATE,
    SITUACAO          VARCHAR2(1),
    ID_CATEGORIA_CTE  NUMBER(10),
    VALOR_PEDIDO      NUMBER(15,2)
);
