-- Sales orders, with the taxpayer observation a branch sale carries on its NF-e (OBS_CONT) and
-- the collection species the order is charged with.
CREATE TABLE ZORVA_VEN.PEDIDO (
    NUMERO_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    OBS_CONT       VARCHAR2(60),
    ESPECIE_COBRANCA  NUMBER(10),
    -- State ('A' approved, 'F' invoiced, 'C' cancelled), company, client, loading list, category.
    SITUACAO                  VARCHAR2(1),
    CODIGO_EMPRESA            NUMBER(4),
    CODIGO_CLIENTE            NUMBER(10),
    SEQUENCIAL_ROMANEIO       NUMBER(10),
    SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10),
    DATA_EMISSAO              DATE,
    -- 1 for a re-delivery order; the Supplier Pay transaction of the order.
    REENTREGA      NUMBER(1),
    SUPPLIER_CODIGO_TRANSACAO  VARCHAR2(60),
    -- The client entity, its representative and the commission kind.
    ID_ENTIDADE_CLIENTE          NUMBER(10),
    ID_ENTIDADE_REPRESENTANTE    NUMBER(10),
    SEQUENCIAL_ESPECIE_COMISSAO  NUMBER(10),
    -- For a sale on account of a third party, the remittance order.
    NUMERO_PEDIDO_REMESSA        NUMBER(10),
    -- Where and in which loading order the order is delivered, when, and its sales representative.
    SEQUENCIAL_LOCAL_ENTREGA  NUMBER(10),
    ORDEM_CARREGAMENTO        NUMBER(5),
    DATA_ENTREGA              DATE,
    CODIGO_REPRESENTANTE      NUMBER(10),
    -- The order as typed: its id, price table, payment condition, discounts, notes, who typed it, sale kind, species, region, section and sales team, and the values invoicing fills in.
    SEQUENCIAL_PEDIDO  NUMBER(10),
    SEQUENCIAL_TABELA_PRECO  NUMBER(10),
    SEQUENCIAL_CONDICAO_PAGAMENTO  NUMBER(10),
    DATA_CHEGADA  DATE,
    DESCONTO_PROMOCIONAL  NUMBER(7,2),
    DESCONTO_CONCEDIDO  NUMBER(7,2),
    DESCONTO_DUPLICATA  NUMBER(7,2),
    DESCONTO_ESPECIAL  NUMBER(7,2),
    PEDIDO_CLIENTE  VARCHAR2(30),
    OBSERVACAO  VARCHAR2(2000),
    OBSERVACAO_NOTA  VARCHAR2(2000),
    USUARIO_DIGITACAO  VARCHAR2(30),
    FORMA_PEDIDO  VARCHAR2(10),
    ID_ESPECIE_COBRANCA  NUMBER(10),
    MERCADO  VARCHAR2(1),
    SEQUENCIAL_REGIAO_VENDA  NUMBER(10),
    DATA_CANCELAMENTO  DATE,
    ID_SECAO_COMERCIAL  NUMBER(10),
    ID_EQUIPE_VENDA  NUMBER(10),
    COMISSAO  NUMBER(7,2),
    SEQUENCIAL_COTA  NUMBER(10),
    SEQUENCIAL_REDESPACHO  NUMBER(10),
    PREFERENCIA_FATURAMENTO  VARCHAR2(1),
    VALOR_FRETE  NUMBER(15,2),
    CODIGO_NATUREZA_OPERACAO  NUMBER(10),
    CODIGO_NATUREZA_REMESSA  NUMBER(10),
    PERCENTUAL_FATURAMENTO  NUMBER(7,2),
    PERCENTUAL_RECEBIMENTO  NUMBER(7,2),
    -- The card checkout: the payment link (id and address), the provider's order number, the card
    -- situation ('P' link pending, 'A' authorised or captured, 'R' refused, 'C' cancelled), when the
    -- order last changed, and the margin over the order's value that the card pre-authorises.
    ID_LINK                   VARCHAR2(100),
    URL_LINK                  VARCHAR2(500),
    ORDER_NUMBER_LINK         VARCHAR2(100),
    CARTAO_SITUACAO           VARCHAR2(1),
    DATA_ALTERACAO            DATE,
    PERCENTUAL_PRE_AUTORIZACAO NUMBER(7,4)
);
