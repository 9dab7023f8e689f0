-- Sales representatives (agents) of the orders, each an entity.
CREATE TABLE ZORVA_FIN.REPRESENTANTE (
    CODIGO_REPRESENTANTE  NUMBER(10) NOT NULL PRIMARY KEY,
    RAZAO_SOCIAL          VARCHAR2(100),
    FONE                  VARCHAR2(20),
    E_MAIL                VARCHAR2(100),
    ID_ENTIDADE           NUMBER(10),
    -- The representative's sale kind, discount rights, order limit and agent type.
    VENDA_PADRAO  NUMBER(10),
    DESCONTO_PROMOCIONAL  NUMBER(1),
    DESCONTO_CONCEDIDO  NUMBER(1),
    DESCONTO_ESPECIAL  NUMBER(1),
    PERCENTUAL_LIMITE_PEDIDO  NUMBER(7,2),
    TIPO_AGENTE  VARCHAR2(1),
    -- The agent's trade name.
    NOME_FANTASIA  VARCHAR2(100),
    -- The representative's commission type.
    ID_TIPO_COMISSAO  NUMBER(10)
);
